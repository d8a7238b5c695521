#pragma once
// What the ledgers' firm cards share: a card page is a table of firm-row
// fields turned into a one-record card grid; a date is kept as a day number
// and shown as the date; a password is never shown (a kept one shows as a
// mark) and a typed one is held apart until the card stores it enciphered;
// the activity-code and tax-office buttons; the accountant's record copied
// into a card; and the card of a year file opened, run and closed. Each
// card keeps its own fields, storing and closing rules.

#include "common/data/DbConnection.h"
#include "common/services/MdlQuxorGenel_CodeLists.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

class GridColumn;
class GridControl;
class QBoxLayout;
class QPushButton;
class QWidget;
class clsGridEX;

namespace FirmCard {

enum Kind { Text, Date, List, Heading, Password, TaxNo, IdNo, Number, Flag };

struct Field {
    const char *field;  // the firm column ("" for a heading)
    const char *caption;
    Kind kind = Text;
    int maxLength = 0;
    const char *items = nullptr;  // list: "value=text;value=text"
    const char *format = nullptr;
};

struct Page {
    const char *caption;
    const Field *fields;
    int count;
};

// A field's column key: its firm column, "Baslik<i>" for a heading.
QString keyOf(const Field &f, int i);
// What a kept password shows.
QString keptMark();
// The tag of a password column (holdTypedPasswords takes what it gets).
QString passwordTag();

// A column of the field's kind on `g` (`i` the field's place, for a
// heading's key), bound to its column with `bindData`.
GridColumn *addColumn(GridControl *g, const Field &f, int i, bool bindData);
// A card grid of the page's fields on `parent`, named `name`: the columns by
// kind (bound to their firm column with `bindData`), a one-record card view
// fitted to the page, and its wrapper, owned by `owner`, in `gx`.
GridControl *makeCard(QWidget *parent, const QString &name, const Page &page, bool bindData, QWidget *owner,
                      clsGridEX **gx);

// A password typed into the card goes into `typed` under its column; the
// cell then shows only the mark (or nothing for an emptied one).
void holdTypedPasswords(GridControl *card, QHash<QString, QString> *typed, QObject *context);

// The value a stored firm cell shows: a day number as its date (dates), a
// password as the mark, its stored text kept in `storedPasswords`.
QVariant shown(const Field &f, const QVariant &stored, QHash<QString, QString> *storedPasswords);
// The card's one row filled from the firm row (`columns` its column names,
// `row` null when the table has none).
void fill(clsGridEX *gx, GridControl *card, const Page &page, const QStringList &columns, const QVariantList *row,
          QHash<QString, QString> *storedPasswords);
// The value of a card cell as it is stored: an empty text as null, a date as
// its day number.
QVariant stored(const Field &f, const QVariant &value);

// The firm page's code buttons: "Faaliyet Kodu" joins a chosen activity
// code to the cell with `addActivity`; "Vergi Daire Kodu" takes the chosen
// tax office's code, name and province. Each cell set goes through `set`
// (the wrapper's value when null). True when a value was taken.
using CellSetter = std::function<void(const QString &key, const QVariant &value)>;
bool codeButton(clsGridEX *gx, const QString &key,
                const std::function<QString(const QString &cell, const QString &code)> &addActivity,
                const CellSetter &set = {});

// The accountant's record copied into a card by column key; password
// columns never take a value. Each value also goes through `store` when set.
class Columns : public MdlQuxorGenel::CardColumns
{
public:
    explicit Columns(clsGridEX *gx, CellSetter store = {});
    bool hasColumn(const QString &key) const override;
    void setColumnValue(const QString &key, const QVariant &value) override;

private:
    clsGridEX *gx_;
    CellSetter store_;
};

// The card's "&Kayıt" and "Vazgeç" row at the foot of `lay`: "&Kayıt" saves
// and closes when the save held, "Vazgeç" closes (the card asks there).
void addButtons(QWidget *card, QBoxLayout *lay, QPushButton **ok, QPushButton **cancel,
                const std::function<bool()> &save, const std::function<void()> &close);

// The card of a year file: repaired first for the module kind when
// `repairKind` is not 0, opened, handed to `run` with the year of its name,
// closed afterwards. A file that cannot be repaired or opened says so.
void openYearFile(int repairKind, const QString &yearFile, const QString &caption,
                  const std::function<void(const qx::DbConnectionPtr &cn, int year)> &run);

}  // namespace FirmCard
