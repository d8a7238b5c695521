/*
 * Ties a dialog to its CtlForm. init binds the chrome, passes its events on as signals of this
 * object, hands over the look settings, themes the form and restores its position; the position is
 * saved when an Unload passes without cancel. Call init once for a chrome, since a second call
 * would connect the signals again.
 */
#include "ui/forms/ClsWQForm.h"

#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlQuxorGenel_FormPos.h"

ClsWQForm::ClsWQForm(QObject *parent) : QObject(parent) {}

void ClsWQForm::SetGridPictures(QObject *grid)
{
    if (grid)
        QMetaObject::invokeMethod(grid, "clearImages");
}

void ClsWQForm::init(CtlForm *chrome, const QString &section)
{
    QX_TRACE("ClsWQForm", "init");
    chrome_ = chrome;
    // Without a section the name stays empty and positionFlag_ stays 0; both go to the position
    // helpers.
    if (!section.isEmpty()) {
        regDizin_ = section;
        positionFlag_ = 1;
    }
    if (!chrome)
        return;
    connect(chrome, &CtlForm::Activate, this, &ClsWQForm::Activate);
    connect(chrome, &CtlForm::Deactivate, this, &ClsWQForm::Deactivate);
    connect(chrome, &CtlForm::BeforeMenuShow, this, &ClsWQForm::BeforeMenuShow);
    connect(chrome, &CtlForm::SBarClick, this, &ClsWQForm::SBarClick);
    connect(chrome, &CtlForm::CloseClick, this, &ClsWQForm::CloseClick);
    connect(chrome, &CtlForm::Init, this, &ClsWQForm::Init);
    // Resize follows Load directly, so the dialog lays itself out after its load handler has run.
    connect(chrome, &CtlForm::Load, this, [this] {
        emit Load();
        emit Resize();
    });
    connect(chrome, &CtlForm::Resize, this, [this] {
        if (chrome_ && chrome_->formInit())
            emit Resize();
    });
    connect(chrome, &CtlForm::MenuClick, this, &ClsWQForm::MenuClick);
    connect(chrome, &CtlForm::Unload, this, [this](int &cancel) {
        emit Unload(cancel);
        if (cancel)
            return;
        // Saved before chrome_ is cleared; a cancelled close leaves the binding in place for the
        // next attempt.
        MdlQuxorGenel::FormPOSSave(chrome_, regDizin_, positionFlag_ == 1);
        chrome_ = nullptr;
    });
    xxClassInit();
}

void ClsWQForm::xxClassInit()
{
    using namespace MdlQuxorGenel;
    CtlForm *c = chrome_;
    // initFromTheme copies these values into the controls, so they have to be set before it runs.
    c->setCJ(QStringLiteral("CJ_DPane_VisualTheme"), gAyarOku_DPaneVisualTheme());
    c->setCJ(QStringLiteral("CJ_DPane_SplitterStyle"), gAyarOku_DPaneSplitterStyle());
    c->setCJ(QStringLiteral("CJ_PButton_Appearance"), gAyarOku_PButtonAppearance());
    c->setCJ(QStringLiteral("CJ_PButton_FlatStyle"), gAyarOku_PButtonFlatStyle());
    c->setCJ(QStringLiteral("CJ_TControl_Appearance"), gAyarOku_TControlAppearance());
    c->setCJ(QStringLiteral("CJ_TControl_Color"), gAyarOku_TControlColor());
    c->setCJ(QStringLiteral("CJ_TControl_Layout"), gAyarOku_TControlLayout());
    c->setCJ(QStringLiteral("CJ_TControl_Position"), gAyarOku_TControlPosition());
    c->setCJ(QStringLiteral("CJ_TControl_BoldSelected"), gAyarOku_TControlBoldSelected());
    c->initFromTheme();
    FormPOSRead(c, regDizin_, positionFlag_ == 1);
}

#include "moc_ClsWQForm.cpp"
