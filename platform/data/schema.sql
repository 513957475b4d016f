-- Objects the data layer itself relies on.
SET TERM ^ ;
CREATE GENERATOR GEN_PK_GLOBAL^
SET TERM ; ^
