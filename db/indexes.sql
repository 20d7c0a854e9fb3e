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
-- Members by office (the offering chart's filter).
CREATE INDEX IF NOT EXISTS ix_person_church_office ON Person (churchcode, JIKBUN);
-- A second guard for member numbers: the client numbers under a named lock and
-- moves on to the next number when this key refuses one. Fails to apply while
-- the table holds duplicate numbers of one church.
CREATE UNIQUE INDEX IF NOT EXISTS ux_person_church_num ON Person (churchcode, per_num);

-- Pledges of one church.
CREATE INDEX IF NOT EXISTS ix_personrecord_church ON PersonRecord (churchcode, recsection, PersonNo);

-- Offerings of a period: the day list, the cash book, statistics, the lists of
-- givers and the chart. Covering: every column these statements read is in the
-- index (the row key REC_ID as well), so they never visit the table's rows,
-- whose pages are shared with every other church on the server.
CREATE INDEX IF NOT EXISTS ix_contribution_church_day_cover
    ON CONTRIBUTION (churchcode, ContriDay, ContriName, Cash, per_num, name, anonymous);
-- The earlier, narrower form of the same index: its columns begin the one above.
DROP INDEX IF EXISTS ix_contribution_church_day ON CONTRIBUTION;
-- Giver names: the bulletin list groups by name, anonymous and kind in this
-- order, the offering search by name reads its rows (both covering).
CREATE INDEX IF NOT EXISTS ix_contribution_church_name
    ON CONTRIBUTION (churchcode, name, anonymous, ContriName, ContriDay, Cash);
-- Givers by member number: giver totals group by number and name in this
-- order; a member's history and the lists of members' offerings (covering).
CREATE INDEX IF NOT EXISTS ix_contribution_church_member
    ON CONTRIBUTION (churchcode, per_num, name, ContriDay, ContriName, Cash, anonymous);
DROP INDEX IF EXISTS ix_contribution_church_person ON CONTRIBUTION;
-- The day list by kind, read in blocks: the key ends in REC_ID (InnoDB appends
-- the row key), so "order by ContriName, REC_ID limit n" reads a block in the
-- index's order instead of sorting the whole period for every block. (Named
-- apart from the earlier kind index, which the next lines replace and drop.)
CREATE INDEX IF NOT EXISTS ix_contribution_church_kind_rec
    ON CONTRIBUTION (churchcode, ContriName);
-- Offerings of one kind: lists and totals of a kind, monthly statistics
-- grouped by kind in this order (covering).
CREATE INDEX IF NOT EXISTS ix_contribution_church_kind_cover
    ON CONTRIBUTION (churchcode, ContriName, ContriDay, Cash, per_num, name, anonymous);
DROP INDEX IF EXISTS ix_contribution_church_kind ON CONTRIBUTION;

-- The approval list, read in blocks in its order with REC_ID breaking ties
-- (REC_ID written into the key so that it follows the name): by amount
-- (largest first, then kind and name) and by kind and name (covering). A server
-- without descending keys reads the first one in the wrong direction and sorts.
CREATE INDEX IF NOT EXISTS ix_contribution_church_amount
    ON CONTRIBUTION (churchcode, Cash DESC, ContriName, name, REC_ID, ContriDay, anonymous);
CREATE INDEX IF NOT EXISTS ix_contribution_church_kind_name
    ON CONTRIBUTION (churchcode, ContriName, name, REC_ID, ContriDay, Cash, anonymous);

-- "헌금종류별 금액(입력순)" over "전체헌금", read in blocks in each of its four
-- orders, each ending in REC_ID to break ties: by day and name, by kind, day
-- and name, by name and day, by amount (largest first). REC_ID is written into
-- the key after the order's columns, so each block reads the next rows in the
-- index's order instead of sorting the whole year again; the other columns make
-- the index covering, so a block (and any period statement the server chooses
-- to answer from it) never visits the table's rows.
CREATE INDEX IF NOT EXISTS ix_contribution_church_day_name
    ON CONTRIBUTION (churchcode, ContriDay, name, REC_ID, ContriName, Cash, per_num, anonymous);
CREATE INDEX IF NOT EXISTS ix_contribution_church_kind_day_name
    ON CONTRIBUTION (churchcode, ContriName, ContriDay, name, REC_ID, Cash, per_num, anonymous);
CREATE INDEX IF NOT EXISTS ix_contribution_church_name_day
    ON CONTRIBUTION (churchcode, name, ContriDay, REC_ID, ContriName, Cash, per_num, anonymous);
CREATE INDEX IF NOT EXISTS ix_contribution_church_cash
    ON CONTRIBUTION (churchcode, Cash DESC, REC_ID, ContriDay, name, ContriName, per_num, anonymous);

-- Expense rows by record date (day lists, cash book, voucher numbers) and by account.
CREATE INDEX IF NOT EXISTS ix_inout_church_date ON INOUT_ (churchcode, transactdate);
-- Spending per account by the date of the expense (budget screens), covering.
CREATE INDEX IF NOT EXISTS ix_inout_church_spent ON INOUT_ (churchcode, inoutdate, inoutaccountid, amount);
CREATE INDEX IF NOT EXISTS ix_inout_church_account ON INOUT_ (churchcode, inoutaccountid, transactdate);
-- A second guard for voucher numbers (the client numbers under a named lock).
CREATE UNIQUE INDEX IF NOT EXISTS ux_inout_church_transact ON INOUT_ (churchcode, transactid);

-- The account chart of one church and the shared chart.
CREATE INDEX IF NOT EXISTS ix_inoutaccount_church_alias ON InOutAccount (churchcode, Alias);

-- Budget lines of one church and fiscal period.
CREATE INDEX IF NOT EXISTS ix_budget_church_term ON BudgetTable (churchcode, BudgetTerm, CodeID);

-- The activity log of one church.
CREATE INDEX IF NOT EXISTS ix_log_church ON Log (churchcode);
