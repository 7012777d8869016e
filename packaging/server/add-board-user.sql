-- A login for a board (the manager's computer): it reads every record and writes none;
-- its password is set apart (\password in psql):
--   psql -v ON_ERROR_STOP=1 -d dravo_journal -v user=board_office -f add-board-user.sql
-- Run by a role allowed to make roles (a superuser, or a role WITH CREATEROLE).
\set ON_ERROR_STOP on
BEGIN;
SELECT NOT EXISTS (SELECT FROM pg_roles WHERE rolname = :'user') AS dravo_new_user \gset
\if :dravo_new_user
CREATE ROLE :"user" LOGIN;
\endif
GRANT dravo_board_reader TO :"user";
COMMIT;
