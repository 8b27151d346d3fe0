# Catalogue of the video collection.
#
# CATALOG names the catalogue. Each TABLE lists its key (KEY name digits), its fields
# (FIELD name TEXT size, or FIELD name NUMBER) and its index orders (ORDER nnn expression), where
# nnn numbers the order's index file <table>nnn.NDX and the expression is one field or fields
# joined by "+". Lines starting with "#" are comments.

CATALOG Reel2

TABLE RDEX2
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
    FIELD  MediaNum       TEXT 255
    FIELD  RecSpeed       TEXT 255
    FIELD  CounterStart   TEXT 255
    FIELD  CounterStop    TEXT 255
    FIELD  Description    TEXT 255
    FIELD  Content        TEXT 255
    FIELD  Miscellaneous  TEXT 255
    FIELD  KeyWords       TEXT 255
    FIELD  LaserFormat    TEXT 255
    FIELD  ListPrice      NUMBER
    FIELD  OscarNom       TEXT 255
    FIELD  OscarAward     TEXT 255

    ORDER  001  Title
    ORDER  002  RDEXKey
    ORDER  003  Year + Title
    ORDER  004  Category + Title
    ORDER  005  Rating + Title
    ORDER  006  PersonalRate + Title
    ORDER  007  MediaNum + CounterStart
    ORDER  008  Director + Title
END
