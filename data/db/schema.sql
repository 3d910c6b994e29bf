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
