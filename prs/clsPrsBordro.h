#pragma once
// The payroll register's grid half: binds a grid to the register's work
// table, gives it the design's columns over the saved layout (special or
// common), captions the extra payments and fills the printed page texts.
// The data work is PrsBordroData's (prs/core).

#include "prs/core/MdlPersonel_Bordro.h"

#include <QtCore/QString>

#include <memory>

class DbGridConnection;
class clsGridEX;

class clsPrsBordro
{
public:
    clsPrsBordro();
    ~clsPrsBordro();
    clsPrsBordro(const clsPrsBordro &) = delete;
    clsPrsBordro &operator=(const clsPrsBordro &) = delete;

    MdlPersonel::PrsBordroData &data() { return data_; }
    const MdlPersonel::PrsBordroData &data() const { return data_; }

    void setPupLayoutLocation(int location) { data_.setPupLayoutLocation(location); }
    void setPupMonths(const QList<int> &months) { data_.setPupMonths(months); }
    void setPupYear(int year) { data_.setPupYear(year); }
    void setPupPrsKod(const QString &code) { data_.setPupPrsKod(code); }

    // Keeps the grid and its designed layout (the default), reads the design.
    [[nodiscard]] bool puInit(clsGridEX *grid, int type, bool interfaceFlag, bool alwaysCommon, QString *error);
    // First build and bind on the employer's year file.
    [[nodiscard]] bool puStart(const qx::DbConnectionPtr &employer, QString *error);
    // Rebuilds when needed (employer, year or months) and binds again.
    [[nodiscard]] bool puRefresh(const qx::DbConnectionPtr &employer, QString *error);
    // The saved layout, or the designed default when `designed`.
    void puLayoutRead(bool designed);
    [[nodiscard]] bool puLayoutSave();
    [[nodiscard]] bool puLayoutDelete();
    void puLayoutLocationRead(bool *special, bool *common) const;
    void puClmnProcess();
    void puSetFonts();
    void puPreviewHFValueSet();
    void puPreviewHFClear();
    void puTempDbClose();
    int headerTwips() const { return headerTwips_; }
    int footerTwips() const { return footerTwips_; }

private:
    void prClmnAdd();
    [[nodiscard]] bool bind(QString *error);

    MdlPersonel::PrsBordroData data_;
    clsGridEX *gx_ = nullptr;
    QString designed_;
    bool interface_ = true;
    std::unique_ptr<DbGridConnection> link_;
    int headerTwips_ = 0, footerTwips_ = 0;
};
