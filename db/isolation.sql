-- Guards on the shared tables for churches that connect through a schema of
-- their own (made by scripts/church-account, which applies this file too).
-- Apply to the shared database with the mariadb client:
--   mariadb quorinel < db/isolation.sql
-- Safe to apply again.
--
-- A church schema's views let a church account read the shared account chart
-- (rows whose churchcode is 'common') and, through WITH CHECK OPTION, write
-- only rows of its own church. A check option cannot tell a shared row from
-- an own row, so these triggers refuse every insert, update and delete of a
-- shared row made by a church account. They also keep user IDs unique over
-- all churches: a church account sees only its own users, so its duplicate
-- check cannot see an ID another church holds.
--
-- A church account is recognised by its name: the shared database's name,
-- "_c_" and the church code (the names scripts/church-account gives). Every
-- other account (the membership program, administrators) writes as before.

DELIMITER //

CREATE OR REPLACE FUNCTION quorinel_church_session() RETURNS BOOLEAN
  NOT DETERMINISTIC NO SQL
  COMMENT 'true when the session belongs to a church account of this database'
BEGIN
  -- USER() is the account that connected; DATABASE() is the schema of the
  -- trigger that calls this, i.e. the shared database.
  RETURN LEFT(SUBSTRING_INDEX(USER(), '@', 1), CHAR_LENGTH(DATABASE()) + 3) = CONCAT(DATABASE(), '_c_');
END//

CREATE OR REPLACE PROCEDURE quorinel_refuse_shared_row()
  NO SQL
BEGIN
  SIGNAL SQLSTATE '45000'
    SET MESSAGE_TEXT = '공통 계정과 공통 코드는 교회 계정으로 추가, 수정, 삭제할 수 없습니다.';
END//

CREATE OR REPLACE PROCEDURE quorinel_refuse_user_id()
  NO SQL
BEGIN
  -- 1062 is the duplicate-key error: the client treats it as the ID being taken.
  SIGNAL SQLSTATE '23000'
    SET MYSQL_ERRNO = 1062, MESSAGE_TEXT = '이미 사용 중인 사용자ID입니다.';
END//

-- The shared account chart: accounts (목).
CREATE OR REPLACE TRIGGER quorinel_guard_inoutaccount_insert BEFORE INSERT ON InOutAccount FOR EACH ROW
BEGIN
  IF quorinel_church_session() AND NEW.churchcode = 'common' THEN CALL quorinel_refuse_shared_row(); END IF;
END//

CREATE OR REPLACE TRIGGER quorinel_guard_inoutaccount_update BEFORE UPDATE ON InOutAccount FOR EACH ROW
BEGIN
  IF quorinel_church_session() AND (OLD.churchcode = 'common' OR NEW.churchcode = 'common') THEN
    CALL quorinel_refuse_shared_row();
  END IF;
END//

CREATE OR REPLACE TRIGGER quorinel_guard_inoutaccount_delete BEFORE DELETE ON InOutAccount FOR EACH ROW
BEGIN
  IF quorinel_church_session() AND OLD.churchcode = 'common' THEN CALL quorinel_refuse_shared_row(); END IF;
END//

-- Code rows: the shared account groups (항, CodeID 200) and user IDs.
CREATE OR REPLACE TRIGGER quorinel_guard_codelist_insert BEFORE INSERT ON CodeList FOR EACH ROW
BEGIN
  IF quorinel_church_session() THEN
    IF NEW.churchcode = 'common' THEN CALL quorinel_refuse_shared_row(); END IF;
    IF NEW.CodeID = 1 AND EXISTS (SELECT 1 FROM CodeList WHERE CodeID = 1 AND CodeFValue = NEW.CodeFValue) THEN
      CALL quorinel_refuse_user_id();
    END IF;
  END IF;
END//

CREATE OR REPLACE TRIGGER quorinel_guard_codelist_update BEFORE UPDATE ON CodeList FOR EACH ROW
BEGIN
  IF quorinel_church_session() THEN
    IF OLD.churchcode = 'common' OR NEW.churchcode = 'common' THEN CALL quorinel_refuse_shared_row(); END IF;
    -- Only a row that becomes a user row or changes its ID can collide.
    IF NEW.CodeID = 1 AND NOT (OLD.CodeID <=> 1 AND OLD.CodeFValue <=> NEW.CodeFValue)
       AND EXISTS (SELECT 1 FROM CodeList WHERE CodeID = 1 AND CodeFValue = NEW.CodeFValue AND Rec_ID <> NEW.Rec_ID) THEN
      CALL quorinel_refuse_user_id();
    END IF;
  END IF;
END//

CREATE OR REPLACE TRIGGER quorinel_guard_codelist_delete BEFORE DELETE ON CodeList FOR EACH ROW
BEGIN
  IF quorinel_church_session() AND OLD.churchcode = 'common' THEN CALL quorinel_refuse_shared_row(); END IF;
END//

DELIMITER ;
