-- The sequence and the trade-book trigger of a company schema (search_path is the company schema).

-- Serial numbers of trades, ledger and voucher rows, drawn by every workstation. No cache, so the
-- values come out in the order they are drawn across sessions.
CREATE SEQUENCE IF NOT EXISTS SYSDBSEQUENCE START WITH 1 INCREMENT BY 1 NO CYCLE;

-- TRN_BROK: the brokerage runs switch this trigger off before their bulk updates of the trade book
-- and on again afterwards. No work is defined for it, so it passes every row through unchanged;
-- it exists so that those runs find it and their disable/enable statements succeed.
CREATE OR REPLACE FUNCTION TRN_BROK() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  RETURN NEW;
END
$$;

CREATE OR REPLACE TRIGGER TRN_BROK BEFORE INSERT OR UPDATE ON SLBTRNMAST
  FOR EACH ROW EXECUTE FUNCTION TRN_BROK();
