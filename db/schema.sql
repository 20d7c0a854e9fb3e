-- Tables shared by the finance client and the membership program, exactly
-- as every deployment has them: the columns the client uses and the four row
-- keys, nothing else. The client relies on nothing beyond this file; the
-- indexes and unique keys we recommend are in indexes.sql and are optional.
-- InnoDB, utf8mb4. The client never creates or alters tables; this file is
-- applied by the set-up scripts and the tests.

CREATE TABLE IF NOT EXISTS CodeList (
  Rec_ID       INT NOT NULL AUTO_INCREMENT,
  CodeID       INT NULL,
  CodeFValue   VARCHAR(100) NULL,
  CodeSValue   VARCHAR(255) NULL,
  CodeCharged  VARCHAR(50)  NULL,
  CodeUserName VARCHAR(100) NULL,
  CodeLevel    DOUBLE NULL,
  churchcode   VARCHAR(20) NULL,
  PRIMARY KEY (Rec_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS Person (
  RecID           VARCHAR(40) NULL,
  per_num         INT NULL,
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
  churchcode      VARCHAR(20) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS PersonRecord (
  RecNo        INT NOT NULL AUTO_INCREMENT,
  PersonNo     INT NULL,
  recsection   INT NULL,
  TermRecord   VARCHAR(100) NULL,
  Term         VARCHAR(40) NULL,
  Ext          VARCHAR(40) NULL,
  jikbunchurch VARCHAR(40) NULL,
  churchcode   VARCHAR(20) NULL,
  PRIMARY KEY (RecNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS CONTRIBUTION (
  REC_ID     INT NOT NULL AUTO_INCREMENT,
  name       VARCHAR(255) NULL,
  per_num    INT NULL,
  ContriDay  DATE NULL,
  ContriName VARCHAR(100) NULL,
  Cash       DOUBLE NULL,
  anonymous  INT NULL,
  churchcode VARCHAR(20) NULL,
  PRIMARY KEY (REC_ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS INOUT_ (
  PKID            INT NOT NULL AUTO_INCREMENT,
  transactid      VARCHAR(20) NULL,
  transactdate    DATE NULL,
  inoutdate       DATE NULL,
  inoutaccountid  VARCHAR(20) NULL,
  amount          DOUBLE NULL,
  busipartid      INT NULL,
  inchargeid      INT NULL,
  Reftype         INT NULL,
  Refid           INT NULL,
  Refalias        VARCHAR(50) NULL,
  Refname         VARCHAR(100) NULL,
  RefMemo         VARCHAR(255) NULL,
  churchcode      VARCHAR(20) NULL,
  PRIMARY KEY (PKID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS InOutAccount (
  Alias          VARCHAR(20) NULL,
  GroupName      VARCHAR(100) NULL,
  Name           VARCHAR(100) NULL,
  inouttype      INT NULL,
  Acct           INT NULL,
  Reftype        INT NULL,
  AmountTransfer DOUBLE NULL,
  churchcode     VARCHAR(20) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS BudgetTable (
  CodeID      INT NULL,
  BudgetAlias VARCHAR(20) NULL,
  BudgetGroup VARCHAR(100) NULL,
  BudgetName  VARCHAR(100) NULL,
  AmountMoney DOUBLE NULL,
  BudgetTerm  VARCHAR(40) NULL,
  etc         VARCHAR(255) NULL,
  churchcode  VARCHAR(20) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS Log (
  logdate    VARCHAR(40) NULL,
  loguser    VARCHAR(50) NULL,
  logwork    VARCHAR(50) NULL,
  logdetail  VARCHAR(255) NULL,
  churchcode VARCHAR(20) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
