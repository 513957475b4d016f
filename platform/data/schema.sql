-- Objects the data layer itself provides to every folder's code.
--
-- GEN_PK(name): the next key of the table or name given. The sequence is GEN_<name>, the same
-- one the tables' insert triggers draw their keys from, so keys handed out here and keys
-- given by a trigger never collide; it is made on first use in an autonomous transaction, so a rollback of the caller never hands the same key
-- out twice. Names are letters, digits, '_' and '$' (at most 24 characters).
--
-- SET_CONTEXTO(name, value): a value of the session context (USER_SESSION namespace) that the
-- database's triggers read, e.g. SESSION_LOG = 'N' to stop the audit triggers.
--
-- ADDLOG(text, action, table, entity): free audit text; the entity is the code of the entity
-- the text concerns (-1: none), as the callers pass it. The audit table itself belongs to the
-- audit log's own schema; ADDLOG writes there when that table exists and does nothing
-- otherwise, so the platform needs no table of its own.

CREATE EXCEPTION E_GEN_PK_NOME 'Nome de sequência inválido para GEN_PK.';

SET TERM ^ ;

CREATE OR ALTER PROCEDURE GEN_PK (NOME VARCHAR(63))
RETURNS (ID BIGINT)
AS
DECLARE VARIABLE GERADOR VARCHAR(31);
BEGIN
  IF (NOME IS NULL OR CHAR_LENGTH(TRIM(NOME)) = 0 OR CHAR_LENGTH(TRIM(NOME)) > 24
      OR UPPER(TRIM(NOME)) NOT SIMILAR TO '[A-Z0-9_$]+') THEN
    EXCEPTION E_GEN_PK_NOME;
  GERADOR = 'GEN_' || UPPER(TRIM(NOME));
  IN AUTONOMOUS TRANSACTION DO
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :GERADOR)) THEN
    BEGIN
      EXECUTE STATEMENT 'CREATE SEQUENCE ' || GERADOR;
      WHEN ANY DO
      BEGIN
        -- made meanwhile by another connection
      END
    END
  END
  EXECUTE STATEMENT 'SELECT NEXT VALUE FOR ' || GERADOR || ' FROM RDB$DATABASE' INTO :ID;
  SUSPEND;
END^

CREATE OR ALTER PROCEDURE SET_CONTEXTO (NOME VARCHAR(80), VALOR VARCHAR(255))
AS
DECLARE VARIABLE R INTEGER;
BEGIN
  R = RDB$SET_CONTEXT('USER_SESSION', NOME, VALOR);
END^

CREATE OR ALTER PROCEDURE ADDLOG (TEXTOLOG BLOB SUB_TYPE TEXT, ACAO VARCHAR(20),
                                  TABELA VARCHAR(63), EMPRESA INTEGER)
AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'LOG_DB_ADD')) THEN
    EXECUTE STATEMENT ('EXECUTE PROCEDURE LOG_DB_ADD(:T, :A, :TB, :E)')
      (T := TEXTOLOG, A := ACAO, TB := TABELA, E := EMPRESA);
END^

SET TERM ; ^
