-- The sequence and the trade-book trigger of a company schema (search_path is the company schema).

-- Serial numbers of trades, ledger and voucher rows, drawn by every workstation. No cache, so the
-- values come out in the order they are drawn across sessions.
CREATE SEQUENCE IF NOT EXISTS SYSDBSEQUENCE START WITH 1 INCREMENT BY 1 NO CYCLE;

-- TRN_BROK: no work is defined for it, so it is a statement-level trigger that does nothing. A run
-- that switches it off (brokerage, posting) sets velmora.trn_brok_off to 'Y' for its own
-- transaction (set_config(..., true)), which the WHEN clause reads; nothing alters the trigger at
-- run time, which would switch it off for every workstation.
CREATE OR REPLACE FUNCTION TRN_BROK() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  RETURN NULL;
END
$$;

CREATE OR REPLACE TRIGGER TRN_BROK AFTER INSERT OR UPDATE ON SLBTRNMAST
  FOR EACH STATEMENT WHEN (coalesce(current_setting('velmora.trn_brok_off', true), '') <> 'Y')
  EXECUTE FUNCTION TRN_BROK();
