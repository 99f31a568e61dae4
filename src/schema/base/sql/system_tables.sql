-- The registry of segment databases, shared by every company schema of the database.
CREATE SCHEMA IF NOT EXISTS system;
CREATE TABLE IF NOT EXISTS system.DBMAST (
  EXCHANGE                   varchar(6),
  DBNAME                     varchar(8),
  LINKNAME                   varchar(50),
  SEP_DB                     varchar(1),
  DBLINKW                    varchar(50)
);
