-- Users and rights of the budget module: the users of the family (SENHA, as far as this
-- module reads it) and their rights per option, entity, entity group and budget unit.

-- CODIGO: the user code in scrambled form; PERMISSAO: the module-rights string, scrambled
-- the same way (character 9 is the budget module).
CREATE TABLE SENHA (
  PK_SENHA INTEGER NOT NULL,
  DB INTEGER DEFAULT -1 NOT NULL,
  CODIGO VARCHAR(200),
  LOGIN VARCHAR(60),
  NOME VARCHAR(100),
  CPF VARCHAR(14),
  PERMISSAO VARCHAR(400),
  CONSTRAINT PK_SENHA PRIMARY KEY (PK_SENHA)
);
CREATE GENERATOR GEN_SENHA;

-- MODULO: "ORCAMENTO" (OPCAO = an action's component name; CAD, INC, ALT, EXC hold "S"/"N"),
-- "ORCA_ENT" (an entity code), "ORCA_GRU" (an entity-group code), "ORCA_UNI" (a budget-unit
-- code), "CONTAS_UNI" (a budget-unit code written by the accounting module).
CREATE TABLE PERMISSAO (
  PK_PERMISSAO INTEGER NOT NULL,
  CODIGO VARCHAR(200),
  FK_SENHA INTEGER,
  MODULO VARCHAR(10) NOT NULL,
  OPCAO VARCHAR(40) NOT NULL,
  CAD CHAR(1),
  INC CHAR(1),
  ALT CHAR(1),
  EXC CHAR(1),
  DB INTEGER DEFAULT -1 NOT NULL,
  CONSTRAINT PK_PERMISSAO PRIMARY KEY (PK_PERMISSAO)
);
CREATE GENERATOR GEN_PERMISSAO;
CREATE INDEX IX_PERMISSAO_SENHA ON PERMISSAO (FK_SENHA, MODULO);

SET TERM ^ ;
-- The users register writes rows with CODIGO only: the key comes from the generator and the
-- owner from the SENHA row with the same scrambled code.
CREATE TRIGGER TBI_PERMISSAO FOR PERMISSAO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.PK_PERMISSAO IS NULL OR NEW.PK_PERMISSAO <= 0) THEN
    NEW.PK_PERMISSAO = GEN_ID(GEN_PERMISSAO, 1);
  IF (NEW.FK_SENHA IS NULL AND NEW.CODIGO IS NOT NULL) THEN
    SELECT FIRST 1 S.PK_SENHA FROM SENHA S WHERE S.CODIGO = NEW.CODIGO AND S.DB = NEW.DB
      INTO NEW.FK_SENHA;
END^
CREATE TRIGGER TBI_SENHA FOR SENHA ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.PK_SENHA IS NULL OR NEW.PK_SENHA <= 0) THEN
    NEW.PK_SENHA = GEN_ID(GEN_SENHA, 1);
END^
SET TERM ; ^
