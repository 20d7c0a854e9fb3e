-- Tables shared by the finance client and the membership program.
-- InnoDB, utf8mb4. The client never creates or alters tables; this file is
-- applied by the set-up scripts and the tests.

CREATE TABLE IF NOT EXISTS CodeList (
  Rec_ID       INT NOT NULL AUTO_INCREMENT,
  CodeID       INT NOT NULL,
  CodeFValue   VARCHAR(100) NULL,
  CodeSValue   VARCHAR(255) NULL,
  CodeCharged  VARCHAR(50)  NULL,
  CodeUserName VARCHAR(100) NULL,
  CodeLevel    DOUBLE NULL,
  churchcode   VARCHAR(20) NOT NULL,
  PRIMARY KEY (Rec_ID),
  KEY ix_codelist_church_code (churchcode, CodeID),
  KEY ix_codelist_user (CodeID, CodeFValue)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS Person (
  RecID           VARCHAR(40) NULL,
  per_num         INT NOT NULL,
  name            VARCHAR(100) NULL,
  NAME2           VARCHAR(100) NULL,
  KYOGU           VARCHAR(50) NULL,
  GUYUK           VARCHAR(50) NULL,
  HOME_TEL        VARCHAR(50) NULL,
  HAND_PHONE      VARCHAR(50) NULL,
  EMAIL           VARCHAR(100) NULL,
  REGISTDAY       DATE NULL,
  BIRTHDAY        DATE NULL,
  SEX             VARCHAR(10) NULL,
  SINGUB          VARCHAR(50) NULL,
  JIKBUN          VARCHAR(50) NULL,
  PART_CODE       VARCHAR(50) NULL,
  JOB             VARCHAR(100) NULL,
  OFFICE_TEL      VARCHAR(50) NULL,
  OFFICE_NAME     VARCHAR(100) NULL,
  ADDRESS         VARCHAR(255) NULL,
  STATE           VARCHAR(20) NULL,
  FAMILY_CODE     VARCHAR(40) NULL,
  faceimagepath   VARCHAR(255) NULL,
  FAMILYIMAGEPATH VARCHAR(255) NULL,
  support_part    VARCHAR(100) NULL,
  Leader          VARCHAR(50) NULL,
  major           VARCHAR(100) NULL,
  lunar_sun       VARCHAR(10) NULL,
  wedding         VARCHAR(20) NULL,
  post_num        VARCHAR(20) NULL,
  relation        VARCHAR(50) NULL,
  leader_tel      VARCHAR(50) NULL,
  appointday      VARCHAR(20) NULL,
  youa_day        VARCHAR(20) NULL,
  baptday         VARCHAR(20) NULL,
  school          VARCHAR(100) NULL,
  youa_man        VARCHAR(50) NULL,
  lastschool      VARCHAR(100) NULL,
  church          VARCHAR(100) NULL,
  carnum          VARCHAR(20) NULL,
  prechurch       VARCHAR(100) NULL,
  etc             VARCHAR(255) NULL,
  lon             VARCHAR(30) NULL,
  lat             VARCHAR(30) NULL,
  IsKyoguLeader   VARCHAR(5) NULL,
  IsGuyukLeader   VARCHAR(5) NULL,
  Marday          VARCHAR(20) NULL,
  Studay          VARCHAR(20) NULL,
  churchcode      VARCHAR(20) NOT NULL,
  UNIQUE KEY ux_person_church_num (churchcode, per_num),
  KEY ix_person_church_name (churchcode, name),
  KEY ix_person_church_family (churchcode, FAMILY_CODE)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS PersonRecord (
  RecNo        INT NOT NULL AUTO_INCREMENT,
  PersonNo     INT NULL,
  recsection   INT NULL,
  TermRecord   VARCHAR(100) NULL,
  Term         VARCHAR(40) NULL,
  Ext          VARCHAR(40) NULL,
  jikbunchurch VARCHAR(40) NULL,
  churchcode   VARCHAR(20) NOT NULL,
  PRIMARY KEY (RecNo),
  KEY ix_personrecord_church (churchcode, recsection, PersonNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS CONTRIBUTION (
  REC_ID     INT NOT NULL AUTO_INCREMENT,
  name       VARCHAR(255) NULL,
  per_num    INT NULL,
  ContriDay  DATE NULL,
  ContriName VARCHAR(100) NULL,
  Cash       DOUBLE NULL,
  anonymous  INT NOT NULL DEFAULT 0,
  churchcode VARCHAR(20) NOT NULL,
  PRIMARY KEY (REC_ID),
  KEY ix_contribution_church_day (churchcode, ContriDay, ContriName, Cash),
  KEY ix_contribution_church_person (churchcode, per_num, ContriDay),
  KEY ix_contribution_church_kind (churchcode, ContriName, ContriDay)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS INOUT_ (
  PKID            INT NOT NULL AUTO_INCREMENT,
  transactid      VARCHAR(20) NOT NULL,
  transactdate    DATE NULL,
  inoutdate       DATE NULL,
  inoutaccountid  VARCHAR(20) NULL,
  amount          DOUBLE NULL,
  busipartid      INT NOT NULL DEFAULT 0,
  inchargeid      INT NOT NULL DEFAULT 0,
  Reftype         INT NOT NULL DEFAULT 0,
  Refid           INT NOT NULL DEFAULT 0,
  Refalias        VARCHAR(50) NULL,
  Refname         VARCHAR(100) NULL,
  RefMemo         VARCHAR(255) NULL,
  churchcode      VARCHAR(20) NOT NULL,
  PRIMARY KEY (PKID),
  UNIQUE KEY ux_inout_church_transact (churchcode, transactid),
  KEY ix_inout_church_date (churchcode, transactdate),
  KEY ix_inout_church_account (churchcode, inoutaccountid, transactdate)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS InOutAccount (
  Alias          VARCHAR(20) NOT NULL,
  GroupName      VARCHAR(100) NULL,
  Name           VARCHAR(100) NULL,
  inouttype      INT NULL,
  Acct           INT NULL,
  Reftype        INT NULL,
  AmountTransfer DOUBLE NULL,
  churchcode     VARCHAR(20) NOT NULL,
  KEY ix_inoutaccount_church_alias (churchcode, Alias)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS BudgetTable (
  Rec_ID      INT NOT NULL AUTO_INCREMENT,
  CodeID      INT NULL,
  BudgetAlias VARCHAR(20) NULL,
  BudgetGroup VARCHAR(100) NULL,
  BudgetName  VARCHAR(100) NULL,
  AmountMoney DOUBLE NULL,
  BudgetTerm  VARCHAR(40) NULL,
  etc         VARCHAR(255) NULL,
  churchcode  VARCHAR(20) NOT NULL,
  PRIMARY KEY (Rec_ID),
  KEY ix_budget_church_term (churchcode, BudgetTerm, CodeID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS Log (
  Rec_ID     INT NOT NULL AUTO_INCREMENT,
  logdate    VARCHAR(40) NULL,
  loguser    VARCHAR(50) NULL,
  logwork    VARCHAR(50) NULL,
  logdetail  VARCHAR(255) NULL,
  churchcode VARCHAR(20) NULL,
  PRIMARY KEY (Rec_ID),
  KEY ix_log_church (churchcode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
