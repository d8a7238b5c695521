#include "muh/MdlMuhasebe_Mukellef.h"

#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace MuhMukellef {
namespace {

constexpr int kKind = 3;

ListHandler &handler()
{
    static ListHandler h;
    return h;
}

struct Row {
    QString name, dir, dos;
    int year;
};

QList<Row> scanTaxpayers()
{
    QList<Row> out;
    const QString base = mdlQuxorDB::puModulDir_str(kKind);
    const QString ext = mdlQuxorDB::puModulExt_str(kKind);
    const QRegularExpression yearFile(QStringLiteral("^(\\d{4})") +
                                      QRegularExpression::escape(mdlQuxorDB::puModulDbFile_str(kKind)) +
                                      QStringLiteral("$"), QRegularExpression::CaseInsensitiveOption);
    const QFileInfoList dirs = QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &d : dirs) {
        if (!ext.isEmpty() && !d.fileName().endsWith(ext, Qt::CaseInsensitive))
            continue;
        const QString dir = d.absoluteFilePath() + QLatin1Char('/');
        QString name = QFileInfo::exists(dir + QStringLiteral("mukellef.xml")) ? MdlQuxorGenel::gf_str_mukellefXmlOku(dir)
                                                                              : QString();
        if (name.trimmed().isEmpty())
            name = d.fileName().left(d.fileName().size() - ext.size());
        const QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name | QDir::Reversed);
        for (const QString &f : files) {
            const auto m = yearFile.match(f);
            if (m.hasMatch())
                out.append({name, dir, f, m.captured(1).toInt()});
        }
    }
    return out;
}

// The module's taxpayer list: one row per taxpayer and year, Enter or a
// double click takes the row, Esc closes without a choice.
class FrmQxrMukListe : public QDialog
{
public:
    FrmQxrMukListe(const QList<Row> &rows, const QString &caption) : rows_(rows)
    {
        setObjectName(QStringLiteral("FrmQxrMukListe"));
        setWindowTitle(caption.isEmpty() ? QStringLiteral("Mükellef Listesi") : caption);
        auto *lay = new QVBoxLayout(this);
        list_ = new QTreeWidget(this);
        list_->setObjectName(QStringLiteral("lstMukellef"));
        list_->setHeaderLabels({QStringLiteral("Mükellef"), QStringLiteral("Yıl")});
        list_->setRootIsDecorated(false);
        for (const Row &r : rows)
            new QTreeWidgetItem(list_, {r.name, QString::number(r.year)});
        list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        if (!rows.isEmpty())
            list_->setCurrentItem(list_->topLevelItem(0));
        lay->addWidget(list_);
        auto *hint = new QLabel(QStringLiteral("Seçmek için [Enter], vazgeçmek için [Esc]"), this);
        lay->addWidget(hint);
        connect(list_, &QTreeWidget::itemActivated, this, [this]() { take(); });
        resize(420, 300);
    }
    int chosen = -1;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            take();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void take()
    {
        const int i = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
        if (i < 0 || i >= rows_.size())
            return;
        chosen = i;
        accept();
    }
    QList<Row> rows_;
    QTreeWidget *list_ = nullptr;
};

ListChoice defaultList(bool copyMode, const QString &caption)
{
    ListChoice c;
    if (!QFileInfo(mdlQuxorDB::puModulDir_str(kKind)).isDir()) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Dizin bulunamadı!..."), QString(), QString(), QStringLiteral("Hata"), 0, 16);
        c.tag = QStringLiteral("Dizin Bulunamadı");
        return c;
    }
    const QList<Row> rows = scanTaxpayers();
    FrmQxrMukListe w(rows, copyMode ? caption : QString());
    w.exec();
    if (w.chosen >= 0) {
        const Row &r = rows.at(w.chosen);
        c = {QStringLiteral("Mükellef Seçildi"), r.dir, r.dos, r.year, r.name};
    } else if (!copyMode && (rows.isEmpty() || mdlQuxorDB::puMukDir_str().isEmpty())) {
        c.tag = QStringLiteral("Sonlandır");
    }
    return c;
}

}  // namespace

ListHandler setListHandler(ListHandler h)
{
    ListHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

ListChoice showList(bool copyMode, const QString &caption)
{
    return handler() ? handler()(copyMode, caption) : defaultList(copyMode, caption);
}

void applyFirmState(FrmMuh_Ana &main)
{
    using MdlQuxorGenel::firmValue;
    const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(1);
    bool rent = false;
    if (cn) {
        bool ok = false;
        const QVariant n = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_KiraAna"), {}, 0, 0, &ok);
        rent = ok && n.toLongLong() > 0;
    }
    const QString integrator = firmValue(QString::fromUtf8("fld_00_edefterEntegratoræ")).toString();
    main.setKeyEnabled(QStringLiteral("Otomatik_Kira_Kayıtları"), rent);
    main.setKeyEnabled(QStringLiteral("Stok_Maliyet_Detay_Liste"),
                       firmValue(QStringLiteral("Stok Maliyet Yöntemi")).toInt() != 0);
    main.setKeyEnabled(QStringLiteral("menu_eDefterAlan"), integrator.isEmpty());
    main.setKeyEnabled(QStringLiteral("menu_eDefterSorgula"),
                       integrator.startsWith(QStringLiteral("UYUMSOFT"), Qt::CaseInsensitive));
    // No outside document service is linked in this build: no authority.
    main.setKeyEnabled(QStringLiteral("Transfer_Al_MuhasebeMisap"), false);
    const QVariant stopaj = firmValue(QStringLiteral("Stopaj Dönem"));
    main.setKeyEnabled(QStringLiteral("Gelir_Stopaj_Beyannamesi"), !(stopaj.isValid() && stopaj.toInt() == 9));
    main.gs_xxx_design();
}

QString gsMukellef_Degistir(bool &changed, int mode, FrmMuh_Ana *main)
{
    if (mode == -1) {
        changed = true;
        MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(mdlQuxorDB::puCn_ado(1)), true);
        mdlQuxorDB::puMukIncFilesDelete();
        return QString();
    }
    changed = false;
    const QString oldDir = mdlQuxorDB::puMukDir_str();
    const QString oldDos = mdlQuxorDB::puMukDos_str();
    const int oldMonth = mdlOlmazsaOlmaz::giTrhOnarAy();
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(0);
    QString result;
    const ListChoice c = showList(false, QString());
    if (c.tag != QStringLiteral("Dizin Bulunamadı") && !MuhRun::quitFlag()) {
        if (c.tag == QStringLiteral("Mükellef Seçildi")) {
            mdlQuxorDB::puYilSet(c.year);
            mdlOlmazsaOlmaz::gTrhOnarYil_Set(c.year);
            const bool dirOk = mdlQuxorDB::puMukDirSet(c.mukDir);
            const bool dosOk = dirOk && mdlQuxorDB::puMukDosSet(c.mukDos);
            if (dirOk && dosOk) {
                result = c.aktifMuk + QStringLiteral(" [") + QString::number(c.year) + QLatin1Char(']');
                changed = (mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str()) != (oldDir + oldDos);
            }
        } else if (c.tag == QStringLiteral("Sonlandır")) {
            if (changed)
                mdlQuxorDB::puMukIncFilesDelete();
            return QString();
        } else if (c.tag.isEmpty()) {
            mdlOlmazsaOlmaz::gTrhOnarAy_Set(oldMonth);
        }
        if (!mdlQuxorDB::puMukDir_str().isEmpty() && !mdlQuxorDB::puMukDos_str().isEmpty()) {
            MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
            MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(mdlQuxorDB::puCn_ado(1)), true);
            mdlOlmazsaOlmaz::gTrhOnarAy_Set(
                MdlQuxorGenel::MinMaxDateDefMonth(qint16(mdlOlmazsaOlmaz::giTrhOnarAy()), false));
            if (main)
                applyFirmState(*main);
        }
    }
    if (changed)
        mdlQuxorDB::puMukIncFilesDelete();
    return result;
}

bool gMukSecim(FrmMuh_Ana *main)
{
    bool changed = false;
    const QString text = gsMukellef_Degistir(changed, 0, main);
    if (main && !text.isEmpty())
        main->setStatusCaption(text);
    return changed;
}

QString gf_str_mukCopySelect(QString &folder, QString &file, const QString &caption)
{
    const ListChoice c = showList(true, caption);
    if (MuhRun::quitFlag() || c.tag != QStringLiteral("Mükellef Seçildi"))
        return QString();
    folder = c.mukDir;
    file = c.mukDos;
    return c.aktifMuk;
}

}  // namespace MuhMukellef
