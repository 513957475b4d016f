-- Demo users: MASTER (every right) and ANA (restricted). ANA sees the revenue and expense
-- budgets, the expense function register and the entity register (without include), and
-- only entity 1 of the two demo entities. Their codes are scrambled with the installation's
-- key on first start (CODIGO empty here; the launcher hands over the SENHA key).
INSERT INTO SENHA (PK_SENHA, DB, CODIGO, LOGIN, NOME, PERMISSAO) VALUES (1, 1, NULL, 'MASTER', 'MASTER', NULL);
INSERT INTO SENHA (PK_SENHA, DB, CODIGO, LOGIN, NOME, PERMISSAO) VALUES (2, 1, NULL, 'ANA', 'ANA PAULA DE SOUZA', NULL);
SET GENERATOR GEN_SENHA TO 2;

INSERT INTO PERMISSAO (PK_PERMISSAO, FK_SENHA, MODULO, OPCAO, CAD, INC, ALT, EXC, DB) VALUES (1, 2, 'ORCAMENTO', 'actOrcamentoReceita', 'S', 'S', 'S', 'N', 1);
INSERT INTO PERMISSAO (PK_PERMISSAO, FK_SENHA, MODULO, OPCAO, CAD, INC, ALT, EXC, DB) VALUES (2, 2, 'ORCAMENTO', 'actyOrcamento_Despesa', 'S', 'S', 'S', 'N', 1);
INSERT INTO PERMISSAO (PK_PERMISSAO, FK_SENHA, MODULO, OPCAO, CAD, INC, ALT, EXC, DB) VALUES (3, 2, 'ORCAMENTO', 'acTABDespFuncProgFuncao', 'S', 'N', 'S', 'N', 1);
INSERT INTO PERMISSAO (PK_PERMISSAO, FK_SENHA, MODULO, OPCAO, CAD, INC, ALT, EXC, DB) VALUES (4, 2, 'ORCAMENTO', 'actEntidadesContabeis', 'S', 'N', 'S', 'N', 1);
INSERT INTO PERMISSAO (PK_PERMISSAO, FK_SENHA, MODULO, OPCAO, CAD, INC, ALT, EXC, DB) VALUES (5, 2, 'ORCAMENTO', 'act_TabelaDespesa', 'S', 'S', 'S', 'S', 1);
INSERT INTO PERMISSAO (PK_PERMISSAO, FK_SENHA, MODULO, OPCAO, CAD, INC, ALT, EXC, DB) VALUES (6, 2, 'ORCA_ENT', '1', NULL, NULL, NULL, NULL, 1);
SET GENERATOR GEN_PERMISSAO TO 6;
