-- OBD.db: the refuelling log (empty when shipped) and the two fault-code
-- tables. Dates are stored as "yyyy-MM-dd" text.
CREATE TABLE "加油记录" (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    日期 DATE,
    里程表 REAL,
    加油量 REAL,
    单价 REAL,
    总金额 REAL,
    燃油类型 TEXT,
    备注 TEXT
);

CREATE TABLE "BOSCH和捷达故障码表" (
    故障代码 TEXT,
    故障含义 TEXT
);

CREATE TABLE "OBD－II标准故障码表" (
    故障代码 TEXT,
    故障含义 TEXT
);

-- Every fault code the trip computer reported, once per arrival: when it
-- arrived ("yyyy-MM-dd HH:mm:ss"), the odometer reading then (km) and the
-- code's meaning from the fault-code tables. Older databases gain the table
-- on first use (CREATE TABLE IF NOT EXISTS, same columns).
CREATE TABLE "故障历史记录" (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    日期时间 TEXT,
    故障代码 TEXT,
    里程表 REAL,
    故障含义 TEXT
);
