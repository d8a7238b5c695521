// A module plugin for the launcher tests. What it received goes to the log
// file named by QUXOR_TEST_MODULE_LOG (one JSON line per call); the code it
// returns is the next of QUXOR_TEST_MODULE_CODES (by call number; 1 after
// the list). QUXOR_TEST_MODULE_MODE "socket" makes it hold the link like a
// module: it points the link's events at its own sink, reports one MODUL
// record per activation of its window, and ends with 0 on KAPAT or a lost
// link.
#include "common/formats/NetDataStruct.h"
#include "common/services/ModuleEntry.h"
#include "common/formats/IstemciSocket.h"
#include "quxor/ModuleEntryOld.h"

#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtCore/QtPlugin>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "quxor_module.json.h"

namespace {

QJsonValue describe(const QVariant &v)
{
    if (QObject *o = v.value<QObject *>())
        return QStringLiteral("object:%1:%2").arg(QLatin1String(o->metaObject()->className()),
                                                  o->inherits("SockClient") ? QStringLiteral("SockClient")
                                                                            : QStringLiteral("-"));
    if (v.metaType().id() == QMetaType::QString)
        return QStringLiteral("text:") + v.toString();
    if (!v.isValid())
        return QStringLiteral("none");
    return QStringLiteral("int:") + v.toString();
}

int nextCode(int call)
{
    const QList<QByteArray> codes = qgetenv("QUXOR_TEST_MODULE_CODES").split(',');
    return call < codes.size() && !codes.at(call).isEmpty() ? codes.at(call).toInt() : 1;
}

int logCall(const QJsonObject &entry)
{
    QFile f(QString::fromLocal8Bit(qgetenv("QUXOR_TEST_MODULE_LOG")));
    int calls = 0;
    if (f.open(QIODevice::ReadOnly)) {
        calls = int(f.readAll().count('\n'));
        f.close();
    }
    if (f.open(QIODevice::Append))
        f.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    return calls;
}

class ModuleSink : public SockSink
{
public:
    explicit ModuleSink(QEventLoop *loop) : loop_(loop) {}
    quxor::IstemciSocket *sock = nullptr;
    int code = 1;
    void Raise_DataArrival(long) override
    {
        QString text;
        while (sock->GetData(text)) {
            NetDataStruct r;
            if (r.fromFixedText(NetWire::unscramble(text)) && r.Command.trimmed() == QLatin1String("KAPAT")) {
                code = 0;
                loop_->quit();
            }
        }
    }
    void Raise_Close() override
    {
        code = 0;
        loop_->quit();
    }

private:
    QEventLoop *loop_;
};

// The module's window reports each activation, as a module's chrome does.
class ReportingWindow : public QWidget
{
public:
    quxor::IstemciSocket *sock = nullptr;
    int activations = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::WindowActivate && sock) {
            ++activations;
            NetDataStruct r;
            r.Version = QStringLiteral("01.00.0000");
            r.Command = QStringLiteral("MODUL");
            r.Modul1 = QStringLiteral("Test Modülü");
            r.Modul2 = windowTitle();
            sock->SendData(NetWire::scramble(r.toFixedText()));
        }
        return QWidget::event(e);
    }
};

int runSocketMode(QObject *object, int code)
{
    auto *sock = qobject_cast<quxor::IstemciSocket *>(object);
    if (!sock)
        return code;
    QEventLoop loop;
    ModuleSink sink(&loop);
    sink.sock = sock;
    sink.code = code;
    sock->SetSock(&sink);
    ReportingWindow w;
    w.sock = sock;
    w.setWindowTitle(QStringLiteral("Test Modülü Ana Pencere"));
    w.resize(200, 100);
    w.show();
    w.activateWindow();
    // A second activation after another window had the focus.
    QWidget other;
    other.setWindowTitle(QStringLiteral("Diğer"));
    QTimer::singleShot(100, &loop, [&]() {
        other.show();
        other.activateWindow();
        QTimer::singleShot(100, &loop, [&]() {
            other.hide();
            w.activateWindow();
        });
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    // The holder points the events back when the module returns.
    return sink.code;
}

}  // namespace

class QuxorTestModule : public QObject, public quxor::ModuleEntry, public quxor::ModuleEntryOld
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuxorModuleEntry_iid FILE "quxor_module.json")
    Q_INTERFACES(quxor::ModuleEntry quxor::ModuleEntryOld)
public:
    int moduleEntry(const QString &startKey, const QVariantList &params) override
    {
        QJsonObject e;
        e[QStringLiteral("form")] = QStringLiteral("new");
        e[QStringLiteral("kind")] = kTestModuleKind;
        e[QStringLiteral("key")] = startKey;
        QJsonArray p;
        for (const QVariant &v : params)
            p.append(describe(v));
        e[QStringLiteral("p")] = p;
        const int code = nextCode(logCall(e));
        if (qgetenv("QUXOR_TEST_MODULE_MODE") == "socket" && params.size() > 2)
            return runSocketMode(params.at(2).value<QObject *>(), code);
        return code;
    }

    int moduleEntryOld(const QString &startKey, const QString &settingsRoot, int dbEngine, QObject *socket,
                       const QString &dataRoot, int usageMode, const QString &empty, const QString &userDigest) override
    {
        QJsonObject e;
        e[QStringLiteral("form")] = QStringLiteral("old");
        e[QStringLiteral("kind")] = kTestModuleKind;
        e[QStringLiteral("key")] = startKey;
        e[QStringLiteral("p")] = QJsonArray{settingsRoot, dbEngine, socket ? QStringLiteral("object") : QStringLiteral("none"),
                                            dataRoot, usageMode, empty, userDigest};
        return nextCode(logCall(e));
    }
};

#include "TestModule.moc"
