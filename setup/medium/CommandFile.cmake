# Writes the medium's SETUP.INF from TEMPLATE to OUTPUT with the destination ~/ReelVault written
# out for the user who lays out the medium.
set(DEST "$ENV{HOME}/ReelVault")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY NEWLINE_STYLE CRLF)
