-- Who may write what in the shared journal: each press's user writes its own press's
-- records only, a board's user only reads. Run by the database's owner after the tables
-- are made (dravo --server-schema), and again after each new version of them:
--   psql -v ON_ERROR_STOP=1 -d dravo_journal -f presses-and-boards.sql
\set ON_ERROR_STOP on
BEGIN;

DO $roles$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'dravo_press_writer') THEN
        CREATE ROLE dravo_press_writer NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'dravo_board_reader') THEN
        CREATE ROLE dravo_board_reader NOLOGIN;
    END IF;
END
$roles$;

-- Which press each press's user writes for.
CREATE TABLE IF NOT EXISTS dravo_press_users (user_name NAME PRIMARY KEY, press TEXT NOT NULL);
REVOKE ALL ON dravo_press_users FROM PUBLIC;

-- The press of the user connected, none for any other user. Run with the owner's rights, so
-- that the users need not read the table above.
CREATE OR REPLACE FUNCTION dravo_own_press() RETURNS TEXT
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public
    AS $$ SELECT press FROM public.dravo_press_users WHERE user_name = session_user $$;
CREATE OR REPLACE FUNCTION dravo_own_run(run TEXT) RETURNS BOOLEAN
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public
    AS $$ SELECT EXISTS (SELECT FROM public.dravo_runs WHERE id = run AND press = public.dravo_own_press()) $$;
REVOKE ALL ON FUNCTION dravo_own_press(), dravo_own_run(TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dravo_own_press(), dravo_own_run(TEXT) TO dravo_press_writer;

REVOKE ALL ON dravo_runs, dravo_run_rows, dravo_samples, dravo_stops FROM PUBLIC;
GRANT SELECT ON dravo_runs, dravo_run_rows, dravo_samples, dravo_stops TO dravo_press_writer, dravo_board_reader;
GRANT INSERT, UPDATE ON dravo_runs, dravo_run_rows, dravo_samples, dravo_stops TO dravo_press_writer;

ALTER TABLE dravo_runs ENABLE ROW LEVEL SECURITY;
ALTER TABLE dravo_run_rows ENABLE ROW LEVEL SECURITY;
ALTER TABLE dravo_samples ENABLE ROW LEVEL SECURITY;
ALTER TABLE dravo_stops ENABLE ROW LEVEL SECURITY;

-- Every record may be read (the history of every press, the board).
DROP POLICY IF EXISTS dravo_read ON dravo_runs;
CREATE POLICY dravo_read ON dravo_runs FOR SELECT TO dravo_press_writer, dravo_board_reader USING (true);
DROP POLICY IF EXISTS dravo_read ON dravo_run_rows;
CREATE POLICY dravo_read ON dravo_run_rows FOR SELECT TO dravo_press_writer, dravo_board_reader USING (true);
DROP POLICY IF EXISTS dravo_read ON dravo_samples;
CREATE POLICY dravo_read ON dravo_samples FOR SELECT TO dravo_press_writer, dravo_board_reader USING (true);
DROP POLICY IF EXISTS dravo_read ON dravo_stops;
CREATE POLICY dravo_read ON dravo_stops FOR SELECT TO dravo_press_writer, dravo_board_reader USING (true);

-- A press writes its own records, and the rows, timelines and stops of those (a stop's
-- reason is given later).
DROP POLICY IF EXISTS dravo_write_own ON dravo_runs;
CREATE POLICY dravo_write_own ON dravo_runs FOR INSERT TO dravo_press_writer
    WITH CHECK (press = dravo_own_press());
DROP POLICY IF EXISTS dravo_rewrite_own ON dravo_runs;
CREATE POLICY dravo_rewrite_own ON dravo_runs FOR UPDATE TO dravo_press_writer
    USING (press = dravo_own_press()) WITH CHECK (press = dravo_own_press());
DROP POLICY IF EXISTS dravo_write_own ON dravo_run_rows;
CREATE POLICY dravo_write_own ON dravo_run_rows FOR INSERT TO dravo_press_writer
    WITH CHECK (dravo_own_run(run_id));
DROP POLICY IF EXISTS dravo_rewrite_own ON dravo_run_rows;
CREATE POLICY dravo_rewrite_own ON dravo_run_rows FOR UPDATE TO dravo_press_writer
    USING (dravo_own_run(run_id)) WITH CHECK (dravo_own_run(run_id));
DROP POLICY IF EXISTS dravo_write_own ON dravo_samples;
CREATE POLICY dravo_write_own ON dravo_samples FOR INSERT TO dravo_press_writer
    WITH CHECK (dravo_own_run(run_id));
DROP POLICY IF EXISTS dravo_write_own ON dravo_stops;
CREATE POLICY dravo_write_own ON dravo_stops FOR INSERT TO dravo_press_writer
    WITH CHECK (dravo_own_run(run_id));
DROP POLICY IF EXISTS dravo_rewrite_own ON dravo_stops;
CREATE POLICY dravo_rewrite_own ON dravo_stops FOR UPDATE TO dravo_press_writer
    USING (dravo_own_run(run_id)) WITH CHECK (dravo_own_run(run_id));

COMMIT;
