/*
 * Carries firm values between a stored row and a one-record card grid described by a table of
 * fields. makeCard builds a column per field, fill puts the row's cells through shown, and stored
 * turns a cell back into its stored form. Passwords go a separate way: the cell holds only the
 * mark, while the real text sits in the caller's hashes, filled by shown and by
 * holdTypedPasswords. Nothing is kept here between calls, so the caller owns those hashes and
 * keeps them alive.
 */
#include "ui/services/FirmCard.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

namespace FirmCard {

QString keyOf(const Field &f, int i) { return *f.field ? QString::fromUtf8(f.field) : QStringLiteral("Baslik%1").arg(i); }

QString keptMark() { return QStringLiteral("********"); }
QString passwordTag() { return QStringLiteral("0000005"); }

GridColumn *addColumn(GridControl *g, const Field &f, int i, bool bindData)
{
    GridColumn *c = g->columns().add(keyOf(f, i));
    c->setCaption(QString::fromUtf8(f.caption));
    if (bindData)
        c->setDataField(QString::fromUtf8(f.field));
    switch (f.kind) {
    case Heading: c->setTag(QStringLiteral("000001")); break;
    case Password: c->setTag(passwordTag()); break;
    case TaxNo: c->setTag(QStringLiteral("000000V")); break;
    case IdNo: c->setTag(QStringLiteral("000000T")); break;
    case Flag: c->setColumnType(GridCodes::ColCheckBox); break;
    case Date:
        c->setEditType(GridCodes::EditCalendar);
        c->setSortType(GridCodes::SortDate);
        break;
    case List:
        c->setEditType(GridCodes::EditDropDown);
        c->setHasValueList(true);
        // "1=A=B;2=C" gives 1 with "A=B" and 2 with "C": only the first "=" parts value from text.
        // A value that is no number reads as 0.
        if (f.items)
            for (const QString &item : QString::fromUtf8(f.items).split(QLatin1Char(';')))
                c->valueList().add(item.section(QLatin1Char('='), 0, 0).toInt(), item.section(QLatin1Char('='), 1));
        break;
    default: break;
    }
    if (f.maxLength > 0)
        c->setMaxLength(f.maxLength);
    if (f.format)
        c->setFormat(QString::fromUtf8(f.format));
    return c;
}

GridControl *makeCard(QWidget *parent, const QString &name, const Page &page, bool bindData, QWidget *owner,
                      clsGridEX **gx)
{
    auto *g = new GridControl(parent);
    g->setObjectName(name);
    for (int i = 0; i < page.count; ++i)
        (void)addColumn(g, page.fields[i], i, bindData);
    g->setDataMode(99);
    g->setView(1);
    new GridCardFitter(g);
    *gx = new clsGridEX(owner);
    (*gx)->init(g, nullptr, owner);
    (*gx)->setUbIsData(true);
    return g;
}

void holdTypedPasswords(GridControl *card, QHash<QString, QString> *typed, QObject *context)
{
    // Runs before the cell takes the value, so that the mark can replace the typed text. The mark
    // coming back means the password was left alone and `typed` gets no entry; an emptied cell
    // does get one, with empty text, which tells a removed password from an untouched one. `typed`
    // is held by pointer and must live as long as the connection.
    QObject::connect(card, &GridControl::beforeCellCommit, context,
                     [card, typed](int, int colIndex, const QVariant &, QVariant *value, bool *) {
                         GridColumn *c = card->columns().item(colIndex);
                         if (!c || c->tag() != passwordTag() || value->toString() == keptMark())
                             return;
                         typed->insert(c->key(), value->toString());
                         *value = value->toString().isEmpty() ? QString() : keptMark();
                     });
}

QVariant shown(const Field &f, const QVariant &stored, QHash<QString, QString> *storedPasswords)
{
    // A NULL from PostgreSQL comes typed (an integer reading "0"): it is no value.
    QVariant v = stored.isNull() ? QVariant() : stored;
    if (f.kind == Date && !qx::isEmptyOrNull(v) && v.typeId() != QMetaType::QDate) {
        bool number = false;
        const double day = v.toDouble(&number);
        if (number && day > 0)
            v = qx::dateOfDayNumber(day);
    }
    if (f.kind == Password) {
        // The real text is noted before the mark replaces it; a field without a password is noted
        // with empty text and shows nothing.
        if (storedPasswords)
            storedPasswords->insert(QString::fromUtf8(f.field), v.toString());
        v = v.toString().isEmpty() ? QVariant() : QVariant(keptMark());
    }
    return v;
}

void fill(clsGridEX *gx, GridControl *card, const Page &page, const QStringList &columns, const QVariantList *row,
          QHash<QString, QString> *storedPasswords)
{
    QVariantList vals;
    for (int i = 0; i < page.count; ++i) {
        const Field &f = page.fields[i];
        // Columns are matched by name, so the row's order need not follow the page's. A heading, a
        // missing row or a name not in `columns` gives -1 and an empty cell, which keeps the
        // values in step with the grid's columns.
        const int c = *f.field && row ? int(columns.indexOf(QString::fromUtf8(f.field))) : -1;
        vals << shown(f, c >= 0 ? row->value(c) : QVariant(), storedPasswords);
    }
    gx->ubRowAdd(vals);
    (void)gx->rebindEX();  // unbound rows of its own: a failure was named by the grid
    card->setRow(1);
}

// The reverse of shown for dates. Passwords are not turned back: their cell gives the mark, so the
// text to store has to come from the hashes.
QVariant stored(const Field &f, const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return QVariant();
    if (f.kind == Date && !qx::isEmptyOrNull(value)) {
        const QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : mdlMainLibrary::gf_dat_toDate(value);
        if (d.isValid())
            return qx::dayNumber(d);
    }
    return value;
}

bool codeButton(clsGridEX *gx, const QString &key,
                const std::function<QString(const QString &cell, const QString &code)> &addActivity,
                const CellSetter &set)
{
    // The wrapper's cell is set in either case; `set`, when given, gets the same value afterwards.
    const auto put = [&](const QString &k, const QVariant &v) {
        gx->setValueC(k, v);
        if (set)
            set(k, v);
    };
    if (key == QLatin1String("Faaliyet Kodu")) {
        QString code;
        if (!MdlQuxorGenel::gf_bln_FaaliyetKod(code, QStringLiteral("RowId < '999999'")) || code.isEmpty())
            return false;
        put(key, addActivity(gx->valueC(key).toString(), code));
        return true;
    }
    if (key == QLatin1String("Vergi Daire Kodu")) {
        QString code = gx->valueC(key).toString(), name, province;
        // The three cells are written only after a true result, so a choice not made leaves code,
        // name and province as they were.
        if (!MdlQuxorGenel::gVrgDaireKod(code, name, province))
            return false;
        put(QStringLiteral("Vergi Daire Kodu"), code);
        put(QStringLiteral("Vergi Daire"), name);
        put(QStringLiteral("İl İlçe"), province);
        return true;
    }
    return false;
}

Columns::Columns(clsGridEX *gx, CellSetter store) : gx_(gx), store_(std::move(store)) {}

bool Columns::hasColumn(const QString &key) const
{
    // setColumnValue makes no such check itself, so password columns stay untouched only when the
    // copying code asks here first.
    return gx_->gridObject()->columns().item(key) && !gx_->colIsPassword(key);
}

void Columns::setColumnValue(const QString &key, const QVariant &value)
{
    gx_->setValueC(key, value);
    if (store_)
        store_(key, value);
}

void addButtons(QWidget *card, QBoxLayout *lay, QPushButton **ok, QPushButton **cancel,
                const std::function<bool()> &save, const std::function<void()> &close)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    *ok = new QPushButton(QStringLiteral("&Kayıt"), card);
    (*ok)->setObjectName(QStringLiteral("cmdOK"));
    *cancel = new QPushButton(QStringLiteral("Vazgeç"), card);
    (*cancel)->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *b : {*ok, *cancel}) {
        // Otherwise Enter pressed inside a dialog could click one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    // Both callbacks are copied into the connections, which end with the card; what they capture
    // must live as long. A failed save leaves the card open.
    QObject::connect(*ok, &QPushButton::clicked, card, [save, close] {
        if (save())
            close();
    });
    QObject::connect(*cancel, &QPushButton::clicked, card, [close] { close(); });
}

void openYearFile(int repairKind, const QString &yearFile, const QString &caption,
                  const std::function<void(const qx::DbConnectionPtr &cn, int year)> &run)
{
    if (repairKind != 0 && mdlQuxorDB::puCnMukRepair(repairKind, yearFile) != 0) {
        qx::showMessage(QStringLiteral("'%1' yıl dosyası onarılamadı.").arg(QFileInfo(yearFile).fileName()), caption,
                        qx::MsgOk, qx::IconCritical);
        return;
    }
    qx::DbStatus st;
    const qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile, mdlDBVersion::engine(), &st);
    if (!cn) {
        qx::showMessage(st.message, caption, qx::MsgOk, qx::IconCritical);
        return;
    }
    // The file name has to begin with the year: "2023X.db" gives 2023, while four characters that
    // are no number give 0. `run` must not go on using `cn` later, as it is closed as soon as
    // `run` returns.
    run(cn, QFileInfo(yearFile).fileName().left(4).toInt());
    cn->close();
}

}  // namespace FirmCard
