-- A login for one press, writing that press's records only; its password is set apart
-- (\password in psql), never on a command line:
--   psql -v ON_ERROR_STOP=1 -d dravo_journal -v user=press_rotation1 -v press='Ротация 1' -f add-press-user.sql
-- The press name is the one in that press's journal.ini ([server] press=...).
-- Run by a role allowed to make roles (a superuser, or a role WITH CREATEROLE).
\set ON_ERROR_STOP on
BEGIN;
SELECT NOT EXISTS (SELECT FROM pg_roles WHERE rolname = :'user') AS dravo_new_user \gset
\if :dravo_new_user
CREATE ROLE :"user" LOGIN;
\endif
GRANT dravo_press_writer TO :"user";
INSERT INTO dravo_press_users (user_name, press) VALUES (:'user', :'press')
    ON CONFLICT (user_name) DO UPDATE SET press = EXCLUDED.press;
COMMIT;
