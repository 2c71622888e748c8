// What only a server store has: the connection string's password never shown, a database of
// another program refused, the calculation's role that a parameter row cannot leave, each
// operator's own settings record, and a command done again when the server undid it for crossing
// another. Runs against the throw-away test server only.

#include "calc/WorkloadCalculator.h"
#include "session/Selection.h"
#include "store/DataModule.h"
#include "store/Database.h"
#include "store/Sql.h"
#include "store/TableObject.h"
#include "support/CliRun.h"
#include "support/TestStore.h"

#include "../calc/CalcFixture.h"

#include <QTest>

using namespace CalcFixture;

class TestServerStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (TestStore::server().isEmpty())
            QSKIP("needs the test server");
    }

    void aServerThatCannotBeReachedIsNamedWithoutItsPassword()
    {
        try {
            Database::open(StoreLocation::onServer(QStringLiteral("postgresql://bob:s3cr3t@127.0.0.1:1/db")));
            QFAIL("opened a server that is not there");
        } catch (const StoreError& e) {
            QCOMPARE(e.kind(), StoreError::Kind::Io);
            QVERIFY2(e.text().contains(u"postgresql://bob@127.0.0.1:1/db"), qPrintable(e.text()));
            QVERIFY(!e.text().contains(u"s3cr3t"));
        }
        QVERIFY(!StoreLocation::onServer(QStringLiteral("host=h password=s3cr3t dbname=d"))
                     .withoutPassword()
                     .contains(u"s3cr3t"));
    }

    void aDatabaseOfAnotherProgramIsRefused()
    {
        TestStore store;
        const QString schema = QStringLiteral("another_program");
        const QString other = TestStore::server() + QStringLiteral(" options='-c search_path=%1'").arg(schema);
        store.db().execute(QStringLiteral("drop schema if exists %1 cascade").arg(schema));
        store.db().execute(QStringLiteral("create schema %1").arg(schema));
        store.db().execute(QStringLiteral("create table %1.t (a integer)").arg(schema));
        try {
            Database::open(StoreLocation::onServer(other));
            QFAIL("opened another program's tables");
        } catch (const StoreError& e) {
            QVERIFY2(e.text().startsWith(u"不是本系统的数据库"), qPrintable(e.text()));
        }
        try {
            Database::create(StoreLocation::onServer(other), true);
            QFAIL("created a store over another program's tables");
        } catch (const StoreError& e) {
            QVERIFY2(e.text().contains(u"已有别的表"), qPrintable(e.text()));
        }
        try {
            Database::create(store.location(), false);
            QFAIL("created a store over a store without being told to replace it");
        } catch (const StoreError& e) {
            QVERIFY2(e.text().contains(u"已有工作量数据库"), qPrintable(e.text()));
        }
        store.db().execute(QStringLiteral("drop schema %1 cascade").arg(schema));
    }

    // A parameter row that leaves the calculation's role, reads what the role may not, or writes
    // what it may not is refused, and the whole run is undone.
    void hostileParameterRowsAreRefused_data()
    {
        QTest::addColumn<QString>("gs");
        QTest::addColumn<QString>("k11");
        QTest::newRow("back to the store's role")
            << "k11"
            << "case when set_config('role','none',false) is null then 1 else 2 end";
        QTest::newRow("no statement timeout")
            << "k11"
            << "case when set_config('statement_timeout','0',false) is null then 1 else 2 end";
        QTest::newRow("a name column") << "nd"
                                       << "'2099'";
        QTest::newRow("the operators") << "k11"
                                       << "(select count(*) from user1)";
        QTest::newRow("a second statement") << "k11"
                                            << "1; reset role; update gzl set nd='x'";
    }
    void hostileParameterRowsAreRefused()
    {
        QFETCH(QString, gs);
        QFETCH(QString, k11);
        TestStore store;
        addPeople(store.db());
        addRow(store.db(), 1, QStringLiteral("fl,shuoming,yan,r1,t1"),
               QStringLiteral("'理论实验','专业课','本科生',95,48"));
        addParameter(store.db(), 2, 99, gs, k11, QStringLiteral("fl='理论实验'"));
        const QStringList before = snapshot(store.db(), QStringLiteral("gzl"), QStringLiteral("xh"));
        QVERIFY_THROWS_EXCEPTION(StoreError, calculate(store));
        QCOMPARE(snapshot(store.db(), QStringLiteral("gzl"), QStringLiteral("xh")), before);
        QVERIFY(!store.db().inTransaction());
        QCOMPARE(store.scalar(QStringLiteral("select current_user")), QStringLiteral("workload"));
        QCOMPARE(store.scalar(QStringLiteral("show statement_timeout")), QStringLiteral("0"));
    }

    void eachOperatorKeepsTheirOwnSettings()
    {
        TestStore store;
        DataModule other;
        other.connectTo(store.location());
        store.data().setOperator(QStringLiteral("001"));
        other.setOperator(QStringLiteral("002"));
        for (auto [data, year] : {std::pair{&store.data(), "2024-2025学年"}, std::pair{&other, "2025-2026学年"}}) {
            data->Tbsystem->activate();
            data->Tbsystem->edit();
            data->Tbsystem->setFieldText(QStringLiteral("Nd"), QString::fromUtf8(year));
            data->Tbsystem->post();
        }
        store.data().Tbsystem->close();
        other.Tbsystem->close();
        store.data().Tbsystem->activate();
        other.Tbsystem->activate();
        QCOMPARE(store.data().Tbsystem->fieldByName(QStringLiteral("Nd")).asString(), QStringLiteral("2024-2025学年"));
        QCOMPARE(other.Tbsystem->fieldByName(QStringLiteral("Nd")).asString(), QStringLiteral("2025-2026学年"));
        QCOMPARE(store.count(QStringLiteral("system_all")), 3); // the shared record and the two operators'
    }

    // A command whose transaction the server undoes for crossing another one's (a serialization
    // failure) is done again, up to three times; only the run that succeeds leaves its row, and a
    // command that never gets through is reported busy.
    void aCrossedCommandIsDoneAgain_data()
    {
        QTest::addColumn<int>("crossed"); // how many runs the server undoes
        QTest::addColumn<int>("status");
        QTest::newRow("the second run gets through") << 1 << 0;
        QTest::newRow("the third run gets through") << 2 << 0;
        QTest::newRow("none gets through") << 3 << 1;
    }
    void aCrossedCommandIsDoneAgain()
    {
        QFETCH(int, crossed);
        QFETCH(int, status);
        TestStore store;
        store.db().execute(QStringLiteral("create sequence runs"));
        // The sequence counts the runs whatever becomes of their transactions.
        const QString command =
            QStringLiteral("do $$ begin insert into yuanbu (mc) values ('run ' || nextval('runs')); if currval('runs') "
                           "<= %1 then raise exception 'crossed' using errcode = '40001'; end if; end $$")
                .arg(crossed);
        const CliRun r = runCli(store.ctlArguments() + QStringList{QStringLiteral("sql"), command});
        QCOMPARE(r.status, status);
        const int runs = std::min(crossed + 1, 3);
        QCOMPARE(store.scalar(QStringLiteral("select last_value from runs")), QString::number(runs));
        if (status == 0) {
            QCOMPARE(store.count(QStringLiteral("yuanbu"), QStringLiteral("mc like 'run %'")), 1);
            QCOMPARE(store.count(QStringLiteral("yuanbu"), QStringLiteral("mc='run %1'").arg(runs)), 1);
        } else {
            QCOMPARE(store.count(QStringLiteral("yuanbu"), QStringLiteral("mc like 'run %'")), 0);
            QVERIFY2(r.err.contains(QStringLiteral("数据库正被别的操作员使用")), qPrintable(r.err));
        }
    }
};

QTEST_GUILESS_MAIN(TestServerStore)
#include "tst_server_store.moc"
