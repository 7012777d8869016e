-- Who may write what in the shared journal: each press's user writes its own press's
-- records only, a board's user only reads. Run by the database's owner after the tables
-- are made (dravo --server-schema), and again after each new version of them; the owner
-- must be allowed to make roles (a superuser, or a role WITH CREATEROLE):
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
-- A session of the user's press still under way: the only kind whose figures, rows,
-- timeline and stops its press may add to or change.
CREATE OR REPLACE FUNCTION dravo_own_open_run(run TEXT) RETURNS BOOLEAN
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public
    AS $$ SELECT EXISTS (SELECT FROM public.dravo_runs
                         WHERE id = run AND press = public.dravo_own_press() AND end_reason = 'open') $$;
REVOKE ALL ON FUNCTION dravo_own_press(), dravo_own_run(TEXT), dravo_own_open_run(TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dravo_own_press(), dravo_own_run(TEXT), dravo_own_open_run(TEXT) TO dravo_press_writer;

-- The rights are given afresh each time, so that a right an earlier version gave and this
-- one does not is taken back. No one but the owner deletes anything, but for a destination
-- row its press no longer uses while its session is open (a row not used is not kept).
REVOKE ALL ON dravo_runs, dravo_run_rows, dravo_samples, dravo_stops, dravo_stop_reason_changes
    FROM PUBLIC, dravo_press_writer, dravo_board_reader;
GRANT SELECT ON dravo_runs, dravo_run_rows, dravo_samples, dravo_stops, dravo_stop_reason_changes
    TO dravo_press_writer, dravo_board_reader;
GRANT INSERT, UPDATE ON dravo_runs, dravo_run_rows TO dravo_press_writer;
GRANT DELETE ON dravo_run_rows TO dravo_press_writer;
GRANT INSERT ON dravo_samples, dravo_stops TO dravo_press_writer;
-- Of a stop, its press changes the reason (the trigger of the tables keeps each change) and,
-- while its session is open, the end of the stop under way, which grows as the press stands.
GRANT UPDATE (reason, ended_at, ended_local) ON dravo_stops TO dravo_press_writer;

-- Rights are per column, rules per row: a press's user moving the end of a finished session's
-- stop is refused here.
CREATE OR REPLACE FUNCTION dravo_stop_end_kept() RETURNS trigger
    LANGUAGE plpgsql SET search_path = pg_catalog, public
    AS $$
BEGIN
    IF (NEW.ended_at, NEW.ended_local) IS DISTINCT FROM (OLD.ended_at, OLD.ended_local)
       AND pg_has_role(session_user, 'dravo_press_writer', 'MEMBER')
       AND NOT public.dravo_own_open_run(NEW.run_id) THEN
        RAISE EXCEPTION 'the stops of a finished session are kept as they arrived'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS dravo_stop_end_kept ON dravo_stops;
CREATE TRIGGER dravo_stop_end_kept BEFORE UPDATE ON dravo_stops
    FOR EACH ROW EXECUTE FUNCTION dravo_stop_end_kept();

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

-- A press writes its own records. A session stays open to its press while it runs, which
-- rewrites its figures, rows, timeline and stops and at last its end; from then on it is
-- kept as it arrived, but for the reasons given to its stops later.
DROP POLICY IF EXISTS dravo_write_own ON dravo_runs;
CREATE POLICY dravo_write_own ON dravo_runs FOR INSERT TO dravo_press_writer
    WITH CHECK (press = dravo_own_press());
DROP POLICY IF EXISTS dravo_rewrite_own ON dravo_runs;
CREATE POLICY dravo_rewrite_own ON dravo_runs FOR UPDATE TO dravo_press_writer
    USING (press = dravo_own_press() AND end_reason = 'open') WITH CHECK (press = dravo_own_press());
DROP POLICY IF EXISTS dravo_write_own ON dravo_run_rows;
CREATE POLICY dravo_write_own ON dravo_run_rows FOR INSERT TO dravo_press_writer
    WITH CHECK (dravo_own_open_run(run_id));
DROP POLICY IF EXISTS dravo_rewrite_own ON dravo_run_rows;
CREATE POLICY dravo_rewrite_own ON dravo_run_rows FOR UPDATE TO dravo_press_writer
    USING (dravo_own_open_run(run_id)) WITH CHECK (dravo_own_open_run(run_id));
DROP POLICY IF EXISTS dravo_clear_own ON dravo_run_rows;
CREATE POLICY dravo_clear_own ON dravo_run_rows FOR DELETE TO dravo_press_writer
    USING (dravo_own_open_run(run_id));
DROP POLICY IF EXISTS dravo_write_own ON dravo_samples;
CREATE POLICY dravo_write_own ON dravo_samples FOR INSERT TO dravo_press_writer
    WITH CHECK (dravo_own_open_run(run_id));
DROP POLICY IF EXISTS dravo_write_own ON dravo_stops;
CREATE POLICY dravo_write_own ON dravo_stops FOR INSERT TO dravo_press_writer
    WITH CHECK (dravo_own_open_run(run_id));
DROP POLICY IF EXISTS dravo_rewrite_own ON dravo_stops;
CREATE POLICY dravo_rewrite_own ON dravo_stops FOR UPDATE TO dravo_press_writer
    USING (dravo_own_run(run_id)) WITH CHECK (dravo_own_run(run_id));

COMMIT;
