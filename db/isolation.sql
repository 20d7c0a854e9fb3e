-- Guards on the shared tables for churches that connect through a schema of
-- their own (made by scripts/church-account, which applies this file too).
-- Apply to the shared database with the mariadb client:
--   mariadb quorinel < db/isolation.sql
-- Safe to apply again. The event at the end runs only while the server's
-- event scheduler is on (event_scheduler=ON in its configuration).
--
-- A church schema's views read the tables only through indexes that begin
-- with churchcode, inside the church's own part of them (FORCE INDEX and the
-- church's condition): no other church's row is ever read for a church
-- account, whatever its statement adds (conditions with side effects, errors
-- or delays, joins by row key), and through WITH CHECK OPTION it writes rows of
-- its own code only. These triggers are the second wall, on the tables
-- themselves: a church account may insert, change and delete only rows of its
-- own church. They close what a view cannot: a shared ('common') row passes
-- the check option of a view that shows it, and REPLACE or INSERT ... ON
-- DUPLICATE KEY UPDATE through a view reach the row holding the key, whatever
-- church it belongs to. They also keep user IDs unique over all churches: a
-- church account sees only its own users, so its duplicate check cannot see
-- an ID another church holds. And a church account never chooses a row key
-- itself: a key written near the end of its range would leave the table's
-- counter there, and every church's next insert would fail.
--
-- A church account is recognised by its name: the shared database's name,
-- "_c_" and the church code in lower case (the names scripts/church-account
-- gives). Every other account (the membership program, administrators) writes
-- as before.

-- The views of the church schemas read through these: one index per table
-- that begins with churchcode (the same ones db/indexes.sql makes, which adds
-- more; a view uses all of them that exist when it is made), and for the
-- tables with a row key, the key within the church.
CREATE INDEX IF NOT EXISTS ix_codelist_church_code ON CodeList (churchcode, CodeID);
CREATE INDEX IF NOT EXISTS ix_person_church_name ON Person (churchcode, name);
CREATE INDEX IF NOT EXISTS ix_personrecord_church ON PersonRecord (churchcode, recsection, PersonNo);
CREATE INDEX IF NOT EXISTS ix_contribution_church_day_cover
    ON CONTRIBUTION (churchcode, ContriDay, ContriName, Cash, per_num, name, anonymous);
CREATE INDEX IF NOT EXISTS ix_inout_church_date ON INOUT_ (churchcode, transactdate);
CREATE INDEX IF NOT EXISTS ix_inoutaccount_church_alias ON InOutAccount (churchcode, Alias);
CREATE INDEX IF NOT EXISTS ix_budget_church_term ON BudgetTable (churchcode, BudgetTerm, CodeID);
CREATE INDEX IF NOT EXISTS ix_log_church ON Log (churchcode);
-- A row of the church by its key (a modify or delete of one offering, voucher
-- row, user or pledge): the table's own key is not among the view's indexes.
CREATE INDEX IF NOT EXISTS ix_codelist_church_key ON CodeList (churchcode, Rec_ID);
CREATE INDEX IF NOT EXISTS ix_personrecord_church_key ON PersonRecord (churchcode, RecNo);
CREATE INDEX IF NOT EXISTS ix_contribution_church_key ON CONTRIBUTION (churchcode, REC_ID);
CREATE INDEX IF NOT EXISTS ix_inout_church_key ON INOUT_ (churchcode, PKID);

DELIMITER //

-- Refuses a row that does not belong to the church of the connected church
-- account: the old row of an update or delete, the new row of an insert or
-- update (a trigger hands the one row twice when there is only one). The code
-- is compared without letter case, as the tables compare it.
CREATE OR REPLACE PROCEDURE quorinel_guard_write(old_church TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci,
                                                 new_church TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci)
  NO SQL
  COMMENT 'refuses rows of other churches for church accounts'
BEGIN
  -- USER() is the account that connected; DATABASE() is the schema of the
  -- trigger that calls this, i.e. the shared database.
  DECLARE account TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT SUBSTRING_INDEX(USER(), '@', 1);
  DECLARE prefix TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT CONCAT(DATABASE(), '_c_');
  DECLARE own TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT SUBSTRING(account, CHAR_LENGTH(prefix) + 1);
  IF LEFT(account, CHAR_LENGTH(prefix)) = prefix
     AND NOT (LOWER(old_church) <=> own AND LOWER(new_church) <=> own) THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = '이 교회의 행이 아닙니다: 공통 계정이나 다른 교회의 행은 추가, 수정, 삭제할 수 없습니다.';
  END IF;
END//

-- Refuses a user ID that any church holds, for church accounts.
CREATE OR REPLACE PROCEDURE quorinel_guard_user_id(user_id TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci,
                                                   own_row INT)
  READS SQL DATA
  COMMENT 'keeps user IDs unique over all churches for church accounts'
BEGIN
  DECLARE account TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT SUBSTRING_INDEX(USER(), '@', 1);
  DECLARE prefix TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT CONCAT(DATABASE(), '_c_');
  IF LEFT(account, CHAR_LENGTH(prefix)) = prefix
     AND EXISTS (SELECT 1 FROM CodeList WHERE CodeID = 1 AND CodeFValue = user_id AND NOT Rec_ID <=> own_row) THEN
    -- 1062 is the duplicate-key error: the client treats it as the ID being taken.
    SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1062, MESSAGE_TEXT = '이미 사용 중인 사용자ID입니다.';
  END IF;
END//

-- Refuses a row key chosen by a church account. holder is the church of the
-- row that already has the key (an own row that REPLACE or an upsert writes
-- again), or NULL: a new key, or a key an update would change. The same
-- refusal for a free key and for another church's key tells nothing.
CREATE OR REPLACE PROCEDURE quorinel_guard_key(holder TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci)
  NO SQL
  COMMENT 'refuses row keys chosen by church accounts'
BEGIN
  DECLARE account TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT SUBSTRING_INDEX(USER(), '@', 1);
  DECLARE prefix TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT CONCAT(DATABASE(), '_c_');
  IF LEFT(account, CHAR_LENGTH(prefix)) = prefix
     AND NOT LOWER(holder) <=> SUBSTRING(account, CHAR_LENGTH(prefix) + 1) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '행 번호는 서버가 정합니다: 번호를 지정하거나 바꿀 수 없습니다.';
  END IF;
END//

-- Every table, for every row written. A delete trigger also makes REPLACE
-- delete the row it replaces, so that row is checked as well.
CREATE OR REPLACE TRIGGER quorinel_guard_codelist_insert BEFORE INSERT ON CodeList FOR EACH ROW
BEGIN
  CALL quorinel_guard_write(NEW.churchcode, NEW.churchcode);
  IF NEW.Rec_ID <> 0 THEN CALL quorinel_guard_key((SELECT churchcode FROM CodeList WHERE Rec_ID = NEW.Rec_ID)); END IF;
  IF NEW.CodeID = 1 THEN CALL quorinel_guard_user_id(NEW.CodeFValue, NULL); END IF;
END//
CREATE OR REPLACE TRIGGER quorinel_guard_codelist_update BEFORE UPDATE ON CodeList FOR EACH ROW
BEGIN
  CALL quorinel_guard_write(OLD.churchcode, NEW.churchcode);
  IF NOT NEW.Rec_ID <=> OLD.Rec_ID THEN CALL quorinel_guard_key(NULL); END IF;
  -- Only a row that becomes a user row or changes its ID can collide.
  IF NEW.CodeID = 1 AND NOT (OLD.CodeID <=> 1 AND OLD.CodeFValue <=> NEW.CodeFValue) THEN
    CALL quorinel_guard_user_id(NEW.CodeFValue, NEW.Rec_ID);
  END IF;
END//
CREATE OR REPLACE TRIGGER quorinel_guard_codelist_delete BEFORE DELETE ON CodeList FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, OLD.churchcode)//

CREATE OR REPLACE TRIGGER quorinel_guard_person_insert BEFORE INSERT ON Person FOR EACH ROW CALL quorinel_guard_write(NEW.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_person_update BEFORE UPDATE ON Person FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_person_delete BEFORE DELETE ON Person FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, OLD.churchcode)//

CREATE OR REPLACE TRIGGER quorinel_guard_personrecord_insert BEFORE INSERT ON PersonRecord FOR EACH ROW
BEGIN
  CALL quorinel_guard_write(NEW.churchcode, NEW.churchcode);
  IF NEW.RecNo <> 0 THEN CALL quorinel_guard_key((SELECT churchcode FROM PersonRecord WHERE RecNo = NEW.RecNo)); END IF;
END//
CREATE OR REPLACE TRIGGER quorinel_guard_personrecord_update BEFORE UPDATE ON PersonRecord FOR EACH ROW
BEGIN
  CALL quorinel_guard_write(OLD.churchcode, NEW.churchcode);
  IF NOT NEW.RecNo <=> OLD.RecNo THEN CALL quorinel_guard_key(NULL); END IF;
END//
CREATE OR REPLACE TRIGGER quorinel_guard_personrecord_delete BEFORE DELETE ON PersonRecord FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, OLD.churchcode)//

CREATE OR REPLACE TRIGGER quorinel_guard_contribution_insert BEFORE INSERT ON CONTRIBUTION FOR EACH ROW
BEGIN
  CALL quorinel_guard_write(NEW.churchcode, NEW.churchcode);
  IF NEW.REC_ID <> 0 THEN CALL quorinel_guard_key((SELECT churchcode FROM CONTRIBUTION WHERE REC_ID = NEW.REC_ID)); END IF;
END//
CREATE OR REPLACE TRIGGER quorinel_guard_contribution_update BEFORE UPDATE ON CONTRIBUTION FOR EACH ROW
BEGIN
  CALL quorinel_guard_write(OLD.churchcode, NEW.churchcode);
  IF NOT NEW.REC_ID <=> OLD.REC_ID THEN CALL quorinel_guard_key(NULL); END IF;
END//
CREATE OR REPLACE TRIGGER quorinel_guard_contribution_delete BEFORE DELETE ON CONTRIBUTION FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, OLD.churchcode)//

CREATE OR REPLACE TRIGGER quorinel_guard_inout_insert BEFORE INSERT ON INOUT_ FOR EACH ROW
BEGIN
  CALL quorinel_guard_write(NEW.churchcode, NEW.churchcode);
  IF NEW.PKID <> 0 THEN CALL quorinel_guard_key((SELECT churchcode FROM INOUT_ WHERE PKID = NEW.PKID)); END IF;
END//
CREATE OR REPLACE TRIGGER quorinel_guard_inout_update BEFORE UPDATE ON INOUT_ FOR EACH ROW
BEGIN
  CALL quorinel_guard_write(OLD.churchcode, NEW.churchcode);
  IF NOT NEW.PKID <=> OLD.PKID THEN CALL quorinel_guard_key(NULL); END IF;
END//
CREATE OR REPLACE TRIGGER quorinel_guard_inout_delete BEFORE DELETE ON INOUT_ FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, OLD.churchcode)//

CREATE OR REPLACE TRIGGER quorinel_guard_inoutaccount_insert BEFORE INSERT ON InOutAccount FOR EACH ROW CALL quorinel_guard_write(NEW.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_inoutaccount_update BEFORE UPDATE ON InOutAccount FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_inoutaccount_delete BEFORE DELETE ON InOutAccount FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, OLD.churchcode)//

CREATE OR REPLACE TRIGGER quorinel_guard_budgettable_insert BEFORE INSERT ON BudgetTable FOR EACH ROW CALL quorinel_guard_write(NEW.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_budgettable_update BEFORE UPDATE ON BudgetTable FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_budgettable_delete BEFORE DELETE ON BudgetTable FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, OLD.churchcode)//

CREATE OR REPLACE TRIGGER quorinel_guard_log_insert BEFORE INSERT ON Log FOR EACH ROW CALL quorinel_guard_write(NEW.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_log_update BEFORE UPDATE ON Log FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_log_delete BEFORE DELETE ON Log FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, OLD.churchcode)//

-- Once a second: a church account's transaction that has kept another
-- account's statement waiting for a row lock longer than 2 seconds loses its
-- connection (and so its transaction and locks), and a church account's
-- statement running longer than 120 seconds is stopped. A church reads and
-- writes its own rows only, but the locks of an open transaction also cover
-- the gaps between index entries, and the gap at the edge of its part of an
-- index borders another church's part; a statement also holds the server's
-- time. A church cannot switch this off: its own session settings
-- (max_statement_time, lock waits) do not reach the event. The membership
-- program and administrators are never stopped.
CREATE OR REPLACE EVENT quorinel_guard_watch ON SCHEDULE EVERY 1 SECOND
  COMMENT 'ends church accounts that block other accounts or run too long'
  DO
BEGIN
  DECLARE done BOOLEAN DEFAULT FALSE;
  DECLARE thread BIGINT;
  DECLARE whole BOOLEAN;
  DECLARE overdue CURSOR FOR
    SELECT DISTINCT holder.trx_mysql_thread_id, TRUE
      FROM information_schema.INNODB_LOCK_WAITS w
      JOIN information_schema.INNODB_TRX holder ON holder.trx_id = w.blocking_trx_id
      JOIN information_schema.INNODB_TRX waiter ON waiter.trx_id = w.requesting_trx_id
      JOIN information_schema.PROCESSLIST hp ON hp.ID = holder.trx_mysql_thread_id
      JOIN information_schema.PROCESSLIST wp ON wp.ID = waiter.trx_mysql_thread_id
     WHERE LEFT(hp.USER, CHAR_LENGTH(DATABASE()) + 3) = CONCAT(DATABASE(), '_c_')
       AND hp.USER <> wp.USER
       AND waiter.trx_wait_started < NOW() - INTERVAL 2 SECOND
    UNION ALL
    SELECT ID, FALSE FROM information_schema.PROCESSLIST
     WHERE LEFT(USER, CHAR_LENGTH(DATABASE()) + 3) = CONCAT(DATABASE(), '_c_')
       AND COMMAND = 'Query' AND TIME > 120;
  -- Any other error ends this round (the next one starts a second later):
  -- a handler that went on after a failed FETCH would loop for ever.
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = TRUE;
  OPEN overdue;
  next_thread: LOOP
    FETCH overdue INTO thread, whole;
    IF done THEN LEAVE next_thread; END IF;
    BEGIN
      -- A thread that ended meanwhile cannot be killed: go on with the next.
      DECLARE CONTINUE HANDLER FOR SQLEXCEPTION BEGIN END;
      IF whole THEN KILL CONNECTION thread; ELSE KILL QUERY thread; END IF;
    END;
  END LOOP;
  CLOSE overdue;
END//

DELIMITER ;

