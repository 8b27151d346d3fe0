# Catalogue of the previous program version's video collection, as that version left it in the
# program directory: the table RDEX, read once by the conversion into RDEX2 and then deleted.
# Same format as Reel2.SC.

CATALOG REELDEX

TABLE RDEX
    KEY    RDEXKey        7
    FIELD  Title          TEXT 255
    FIELD  Star1          TEXT 255
    FIELD  Star2          TEXT 255
    FIELD  Star3          TEXT 255
    FIELD  Star4          TEXT 255
    FIELD  Producer       TEXT 255
    FIELD  Director       TEXT 255
    FIELD  ReleasedBy     TEXT 255
    FIELD  Year           TEXT 255
    FIELD  RunTime        TEXT 255
    FIELD  Rating         TEXT 255
    FIELD  Category       TEXT 255
    FIELD  Picture        TEXT 255
    FIELD  Sound          TEXT 255
    FIELD  Format         TEXT 255
    FIELD  PersonalRate   TEXT 255
    FIELD  TapeNum        TEXT 255
    FIELD  RecSpeed       TEXT 255
    FIELD  CounterStart   TEXT 255
    FIELD  CounterStop    TEXT 255
    FIELD  Description    TEXT 255
    FIELD  Content        TEXT 255
    FIELD  NoiseRed       TEXT 255
    FIELD  CloseCapt      TEXT 255
    FIELD  SurroundSound  TEXT 255

    ORDER  001  Title
    ORDER  002  RDEXKey
    ORDER  003  Year + Title
    ORDER  004  Category + Title
    ORDER  005  Rating + Title
    ORDER  006  TapeNum + CounterStart
END
