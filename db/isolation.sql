-- Guards on the shared tables for churches that connect through a schema of
-- their own (made by scripts/church-account, which applies this file too).
-- Apply to the shared database with the mariadb client:
--   mariadb quorinel < db/isolation.sql
-- Safe to apply again.
--
-- A church schema's views show a church account its own rows (and the shared
-- account chart, read-only) and, through WITH CHECK OPTION, let it write rows
-- of its own code only. These triggers are the second wall, on the tables
-- themselves: a church account may insert, change and delete only rows of its
-- own church. They close what a view cannot: a shared ('common') row passes
-- the check option of a view that shows it, and REPLACE or INSERT ... ON
-- DUPLICATE KEY UPDATE through a view reach the row holding the key, whatever
-- church it belongs to. They also keep user IDs unique over all churches: a
-- church account sees only its own users, so its duplicate check cannot see
-- an ID another church holds.
--
-- A church account is recognised by its name: the shared database's name,
-- "_c_" and the church code in lower case (the names scripts/church-account
-- gives). Every other account (the membership program, administrators) writes
-- as before.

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

-- Every table, for every row written. A delete trigger also makes REPLACE
-- delete the row it replaces, so that row is checked as well.
CREATE OR REPLACE TRIGGER quorinel_guard_codelist_insert BEFORE INSERT ON CodeList FOR EACH ROW
BEGIN
  CALL quorinel_guard_write(NEW.churchcode, NEW.churchcode);
  IF NEW.CodeID = 1 THEN CALL quorinel_guard_user_id(NEW.CodeFValue, NULL); END IF;
END//
CREATE OR REPLACE TRIGGER quorinel_guard_codelist_update BEFORE UPDATE ON CodeList FOR EACH ROW
BEGIN
  CALL quorinel_guard_write(OLD.churchcode, NEW.churchcode);
  -- Only a row that becomes a user row or changes its ID can collide.
  IF NEW.CodeID = 1 AND NOT (OLD.CodeID <=> 1 AND OLD.CodeFValue <=> NEW.CodeFValue) THEN
    CALL quorinel_guard_user_id(NEW.CodeFValue, NEW.Rec_ID);
  END IF;
END//
CREATE OR REPLACE TRIGGER quorinel_guard_codelist_delete BEFORE DELETE ON CodeList FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, OLD.churchcode)//

CREATE OR REPLACE TRIGGER quorinel_guard_person_insert BEFORE INSERT ON Person FOR EACH ROW CALL quorinel_guard_write(NEW.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_person_update BEFORE UPDATE ON Person FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_person_delete BEFORE DELETE ON Person FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, OLD.churchcode)//

CREATE OR REPLACE TRIGGER quorinel_guard_personrecord_insert BEFORE INSERT ON PersonRecord FOR EACH ROW CALL quorinel_guard_write(NEW.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_personrecord_update BEFORE UPDATE ON PersonRecord FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_personrecord_delete BEFORE DELETE ON PersonRecord FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, OLD.churchcode)//

CREATE OR REPLACE TRIGGER quorinel_guard_contribution_insert BEFORE INSERT ON CONTRIBUTION FOR EACH ROW CALL quorinel_guard_write(NEW.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_contribution_update BEFORE UPDATE ON CONTRIBUTION FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_contribution_delete BEFORE DELETE ON CONTRIBUTION FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, OLD.churchcode)//

CREATE OR REPLACE TRIGGER quorinel_guard_inout_insert BEFORE INSERT ON INOUT_ FOR EACH ROW CALL quorinel_guard_write(NEW.churchcode, NEW.churchcode)//
CREATE OR REPLACE TRIGGER quorinel_guard_inout_update BEFORE UPDATE ON INOUT_ FOR EACH ROW CALL quorinel_guard_write(OLD.churchcode, NEW.churchcode)//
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

DELIMITER ;

