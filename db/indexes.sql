-- Optional additions we recommend for a deployment. The client works without
-- any of them (slower on a large church); apply with
--   mariadb DATABASE < db/indexes.sql
-- Every statement is idempotent. Each addition starts with the church code, so
-- one church's statements read only that church's part of the index.

-- Code rows: kinds, fiscal period, users and settings of one church.
CREATE INDEX IF NOT EXISTS ix_codelist_church_code ON CodeList (churchcode, CodeID);
-- Login lookup and the duplicate check of user IDs, over all churches.
CREATE INDEX IF NOT EXISTS ix_codelist_user ON CodeList (CodeID, CodeFValue);

-- Member cache (ordered by name), family search and the next member number.
CREATE INDEX IF NOT EXISTS ix_person_church_name ON Person (churchcode, name);
CREATE INDEX IF NOT EXISTS ix_person_church_family ON Person (churchcode, FAMILY_CODE);
-- A second guard for member numbers: the client numbers under a named lock and
-- moves on to the next number when this key refuses one. Fails to apply while
-- the table holds duplicate numbers of one church.
CREATE UNIQUE INDEX IF NOT EXISTS ux_person_church_num ON Person (churchcode, per_num);

-- Pledges of one church.
CREATE INDEX IF NOT EXISTS ix_personrecord_church ON PersonRecord (churchcode, recsection, PersonNo);

-- Offerings: the day list, the cash book and statistics by day (covering:
-- day, kind and amount are read without visiting the rows), a member's history,
-- and searches by kind.
CREATE INDEX IF NOT EXISTS ix_contribution_church_day ON CONTRIBUTION (churchcode, ContriDay, ContriName, Cash);
CREATE INDEX IF NOT EXISTS ix_contribution_church_person ON CONTRIBUTION (churchcode, per_num, ContriDay);
CREATE INDEX IF NOT EXISTS ix_contribution_church_kind ON CONTRIBUTION (churchcode, ContriName, ContriDay);

-- Expense rows by record date (day lists, cash book, voucher numbers) and by account.
CREATE INDEX IF NOT EXISTS ix_inout_church_date ON INOUT_ (churchcode, transactdate);
CREATE INDEX IF NOT EXISTS ix_inout_church_account ON INOUT_ (churchcode, inoutaccountid, transactdate);
-- A second guard for voucher numbers (the client numbers under a named lock).
CREATE UNIQUE INDEX IF NOT EXISTS ux_inout_church_transact ON INOUT_ (churchcode, transactid);

-- The account chart of one church and the shared chart.
CREATE INDEX IF NOT EXISTS ix_inoutaccount_church_alias ON InOutAccount (churchcode, Alias);

-- Budget lines of one church and fiscal period.
CREATE INDEX IF NOT EXISTS ix_budget_church_term ON BudgetTable (churchcode, BudgetTerm, CodeID);

-- The activity log of one church.
CREATE INDEX IF NOT EXISTS ix_log_church ON Log (churchcode);
