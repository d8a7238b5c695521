/*
 * Lists the known data folders in a two-column grid and lets the user add one, delete one or
 * switch the program to another. The list itself lives in DataSources, and ReadDataSources
 * rebuilds the grid from it, with the folder in use as the current row. Moving through the grid
 * runs EnableKontrol_OK, which decides from currentFolder whether OK may be pressed. Deleting by
 * menu or in the grid passes through beforeDelete, which refuses the folder in use.
 */
#include "quxor/FrmWQ_DataSource.h"

#include "quxor/core/DataSources.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/mdlTracing.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

FrmWQ_DataSource::FrmWQ_DataSource(QWidget *parent) : QDialog(parent)
{
    QX_TRACE("FrmWQ_DataSource", "Form_Load");
    setObjectName(QStringLiteral("FrmWQ_DataSource"));
    setWindowTitle(QStringLiteral("Veri Kaynakları"));
    resize(620, 360);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 0, 3, 3);
    auto *bar = new QMenuBar(this);
    for (const auto &[caption, key] : {std::pair{"Ekle", "DATA_Ekle"}, std::pair{"Sil", "DATA_Sil"}}) {
        QAction *a = bar->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(key));
        // The same text serves as object name, which menuAction searches, and as dispatch key. The
        // lambda holds its own copy because it runs long after the loop.
        const QString k = QString::fromLatin1(key);
        connect(a, &QAction::triggered, this, [this, k] { menuClick(k); });
        actions_ << a;
    }
    lay->setMenuBar(bar);
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    // The column names are also the keys by which currentFolder and beforeDelete read cells, and
    // their order must match the name and folder pairs added in ReadDataSources.
    for (const char *c : {"Adı", "Dizin"}) {
        GridColumn *col = grid_->columns().add(QString::fromUtf8(c));
        col->setCaption(QString::fromUtf8(c));
        col->setWidth(qstrcmp(c, "Adı") == 0 ? 2400 : 5400);
    }
    grid_->setDataMode(99);
    grid_->setAllowEdit(false);
    grid_->setAllowDelete(true);
    lay->addWidget(grid_, 1);
    auto *row = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("SBarCaption"));
    row->addWidget(status_, 1);
    ok_ = new QPushButton(QStringLiteral("Tamam"), this);
    ok_->setObjectName(QStringLiteral("KmtOk"));
    // Buttons in a QDialog are auto-default, so Enter pressed in the grid could otherwise trigger
    // the switch.
    ok_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &FrmWQ_DataSource::KmtOk_Click);
    row->addWidget(ok_);
    lay->addLayout(row);

    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setUbIsData(true);
    connect(gx_, &clsGridEX::selectionChange, this, &FrmWQ_DataSource::EnableKontrol_OK);
    connect(gx_, &clsGridEX::rowColChange, this, [this](int, int) { EnableKontrol_OK(); });
    // A double click obeys the button's state, so the folder in use cannot be picked this way
    // either.
    connect(gx_, &clsGridEX::dblClickCell, this, [this] {
        if (ok_->isEnabled())
            KmtOk_Click();
    });
    connect(gx_, &clsGridEX::beforeDelete, this, &FrmWQ_DataSource::beforeDelete);
    status_->setText(QStringLiteral("Veri Kaynağı : '") + DataSources::current() + QLatin1Char('\''));
    // Has to come last: filling the grid uses gx_, grid_ and ok_.
    ReadDataSources();
}

QAction *FrmWQ_DataSource::menuAction(const QString &key) const
{
    for (QAction *a : actions_)
        if (a->objectName() == key)
            return a;
    return nullptr;
}

// Grid rows count from 1, so a row of 0 or less means no selection. Callers take the empty string
// as "nothing chosen".
QString FrmWQ_DataSource::currentFolder() const
{
    return gx_->ubItemCount() > 0 && grid_->row() > 0 ? gx_->ubValues(QStringLiteral("Dizin"), grid_->row()).toString()
                                                      : QString();
}

void FrmWQ_DataSource::ReadDataSources()
{
    QX_TRACE("FrmWQ_DataSource", "ReadDataSources");
    gx_->ubErase();
    // The folder in use is listed even when no named source has it.
    QList<DataSources::Source> sources = DataSources::list();
    if (const DataSources::Source own = DataSources::unnamedCurrent(); !own.name.isEmpty())
        sources.prepend(own);
    // Holds a grid row, not a list index: a match at index 2 gives row 3, and 0 means no match.
    // The loop runs on after a match, so the last entry with the current folder wins.
    int current = 0;
    for (int i = 0; i < sources.size(); ++i) {
        gx_->ubRowAdd({sources[i].name, sources[i].folder});
        if (DataSources::sameFolder(sources[i].folder, DataSources::current()))
            current = i + 1;
    }
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    if (current > 0)
        grid_->setRow(current);
    else if (!sources.isEmpty())
        grid_->setRow(1);
    // Called directly so that the button is also right for an empty list, where no row is set.
    EnableKontrol_OK();
}

void FrmWQ_DataSource::EnableKontrol_OK()
{
    // Only another folder than the one in use can be chosen.
    const QString f = currentFolder();
    ok_->setEnabled(gx_->ubItemCount() > 0 && !f.isEmpty() && !DataSources::sameFolder(f, DataSources::current()));
}

void FrmWQ_DataSource::KmtOk_Click()
{
    QX_TRACE("FrmWQ_DataSource", "KmtOk_Click");
    const QString f = currentFolder();
    // The test is repeated because this method is public and can be called without the button. The
    // dialog is accepted even when nothing is switched.
    if (!f.isEmpty() && !DataSources::sameFolder(f, DataSources::current()))
        DataSources::switchTo(f);
    accept();
}

void FrmWQ_DataSource::menuClick(const QString &key)
{
    if (key == QLatin1String("DATA_Ekle")) {
        YeniDataSource();
    } else if (key == QLatin1String("DATA_Sil")) {
        // beforeDelete writes the flag only to refuse, so it must start as false.
        bool cancel = false;
        beforeDelete(&cancel);
        if (!cancel)
            ReadDataSources();
    }
}

// Refusal goes by folder but removal by name, so every name that points to the folder in use is
// protected. The entry is taken from the current row, which must still be in the grid at this
// moment.
void FrmWQ_DataSource::beforeDelete(bool *cancel)
{
    const QString f = currentFolder();
    if (gx_->ubItemCount() == 0 || grid_->row() < 1) {
        *cancel = true;
        return;
    }
    if (DataSources::sameFolder(f, DataSources::current())) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Üzerinde Çalışılan Veri Kaynağı Silinemez!.."), QString(), QString(), QString(), 0,
                            48, 7, std::nullopt, 1);
        *cancel = true;
        return;
    }
    DataSources::remove(gx_->ubValues(QStringLiteral("Adı"), grid_->row()).toString());
    EnableKontrol_OK();
}

void FrmWQ_DataSource::YeniDataSource()
{
    QX_TRACE("FrmWQ_DataSource", "YeniDataSource");
    // The input box is set up by a sequence of calls: init, then the settings and fields, then the
    // results, and finally the unload, which runs on both the confirmed and the cancelled path.
    MdlWQInputBox::InputXInit();
    MdlWQInputBox::InputXParentForm(this);
    MdlWQInputBox::InputXCaption(QStringLiteral("Yeni Veri Kaynağı"));
    MdlWQInputBox::InputXEnterInLastCol(true);
    MdlWQInputBox::InputXElement(QStringLiteral("Adı"), QStringLiteral("Adı"), QVariant(), 0, 1, QString(), 50, true);
    MdlWQInputBox::InputXElement(QStringLiteral("Dizin"), QStringLiteral("Dizin"), QVariant(), 0, 1, QString(), 255, true,
                                 true, QVariant(), MdlWQInputBox::KindNone, true);
    QVariantList values;
    if (MdlWQInputBox::InputXResults(values) && values.size() >= 2) {
        // The values come back in the order of the fields, name at 0 and folder at 1. An empty
        // folderChoice result means the folder is not accepted, and nothing is added.
        const QString folder = DataSources::folderChoice(values.at(1).toString());
        if (!values.at(0).toString().trimmed().isEmpty() && !folder.isEmpty())
            DataSources::add(values.at(0).toString(), folder);
        ReadDataSources();
    }
    MdlWQInputBox::InputXUnloadForm();
}

void FrmWQ_DataSource::InputX_ColButtonClick(const QString &key, clsGridEX *grid)
{
    if (key != QLatin1String("Dizin") || !grid)
        return;
    qx::FolderRequest req;
    req.owner = this;
    req.initialFolder = QStringLiteral("/");
    req.title = QStringLiteral("Klasörü Seçin:");
    const QString chosen = qx::askFolder(req);
    // An empty answer leaves the field as it was.
    if (chosen.isEmpty())
        return;
    // A folder without the common database cannot be chosen.
    grid->setValueC(QStringLiteral("Dizin"), DataSources::folderChoice(chosen));
}

#include "moc_FrmWQ_DataSource.cpp"
