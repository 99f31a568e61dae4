-- Rows a new company needs before its first login (search_path is the company schema). The company
-- row of PARA is written before this text, with the company's name, address and year.

-- The other exchanges' parameter rows carry the company's name, address and year as well.
INSERT INTO PARA_FIXES (EXCHANGE, COMPANY, ADD1, ADD2, ADD3, ADD4, FINYRFROM, FINYRTO, DEFAULTEXCHANGE)
SELECT x.EXCHANGE, p.COMPANY, p.ADD1, p.ADD2, p.ADD3, p.ADD4, p.FINYRFROM, p.FINYRTO, p.DEFAULTEXCHANGE
FROM PARA p CROSS JOIN (VALUES (1, 'BFO'), (2, 'MFO'), (3, 'SLB'), (4, 'BSLB'), (5, 'DEBT')) AS x(N, EXCHANGE)
ORDER BY x.N;

INSERT INTO PARAMETERS (EXCHANGE, PAYOUTSTOPONACTUAL, PARTYCOUNT) VALUES ('NFO', 'N', 0);

INSERT INTO PARAMETERS_FIXES (EXCHANGE, PAYOUTSTOPONACTUAL, PARTYCOUNT)
VALUES ('BFO', 'N', 0), ('MFO', 'N', 0), ('SLB', 'N', 0), ('BSLB', 'N', 0), ('DEBT', 'N', 0);

-- Report switches, all off until the operator turns one on (HIDE = 'Y').
INSERT INTO INSP_PARA (COLUMNLIST, HIDE) VALUES
  ('Include Trnx Tax In Other Charges', 'N'),
  ('Include StampDuty in Tax2', 'N'),
  ('Financial Voucher List', 'N'),
  ('Penality Posting', 'N'),
  ('Exclude F&OMT Entry', 'N'),
  ('Financial Value Date', 'N');

-- The head office: clients without a branch belong to it.
INSERT INTO BRANCHMST (CODE, NAME, ACTIVE) VALUES ('HO', 'HEAD OFFICE', 'Y');

-- Stations: NSE and BSE, and their SLB segments.
INSERT INTO STNMAST (STN_CODE, STN_NAME) VALUES ('N', 'NSE'), ('B', 'BSE'), ('S', 'SLBM'), ('L', 'BSLB');

-- Settlement types of the SLB stations (the settlement number's second letter).
INSERT INTO SETTLETYPE (STATION, SETTTYPE, SETTDES, PAYINGAP) VALUES
  ('S', 'L', 'NORMAL', 2),
  ('S', 'Q', 'AUCTION', 2),
  ('S', 'R', 'REVERSE', 2),
  ('S', 'C', 'CLOSE OUT', 2),
  ('L', 'A', 'SLA', 2),
  ('L', 'B', 'SLB', 2),
  ('L', 'R', 'REVERSE', 2);

INSERT INTO BROKTYPE (BROKTYPE, BROKDES) VALUES ('NN', 'Normal'), ('DL', 'Delivery'), ('SD', 'Same Day');

INSERT INTO INSTRUMENTS (INSTRUMENT_TYPE) VALUES ('FUTIDX'), ('FUTSTK'), ('OPTIDX'), ('OPTSTK');

-- The main group of the clients' accounts.
INSERT INTO GROUPMAST (GROUPCD, SUBGROUP, GROUPDES) VALUES (1, NULL, 'Sundry Debtors/Creditors');
