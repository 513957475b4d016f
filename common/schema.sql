-- Shared routines: the movement log and the AUDESP detail of an application code.
-- The key generator GEN_PK (one sequence per name) is the data layer's (platform/data).

-- Movement log written by GravaLogMovimento: who did what to which record, and when.
CREATE TABLE LOG (
  PK_LOG BIGINT NOT NULL,
  USUARIO VARCHAR(60),
  DATA DATE,
  HORA TIME,
  ACAO VARCHAR(20),
  TIPO VARCHAR(60),
  CODIGO VARCHAR(60),
  CONSTRAINT PK_LOG PRIMARY KEY (PK_LOG)
);
CREATE SEQUENCE GEN_LOG;

SET TERM ^ ;

-- The AUDESP detail code of an application code (group, code, entity database): from 2027
-- the detail has four digits; the code is written with leading zeros to that width.
CREATE PROCEDURE AUDESP_VINCULO_DETALHE (GRUPO VARCHAR(20), CODIGO VARCHAR(20), ENTIDADE INTEGER)
RETURNS (DETALHA_AUDESP VARCHAR(20))
AS
BEGIN
  DETALHA_AUDESP = LPAD(TRIM(COALESCE(CODIGO, '')), 4, '0');
  SUSPEND;
END^

CREATE TRIGGER LOG_BI FOR LOG ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.PK_LOG IS NULL) THEN
    NEW.PK_LOG = GEN_ID(GEN_LOG, 1);
END^

SET TERM ; ^
