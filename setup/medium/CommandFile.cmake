# Writes the medium's SETUP.INF from TEMPLATE to OUTPUT with the line ends of the command file
# (carriage return and line feed).
configure_file(${TEMPLATE} ${OUTPUT} @ONLY NEWLINE_STYLE CRLF)
