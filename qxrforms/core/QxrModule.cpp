#include "qxrforms/core/QxrModule.h"

namespace QxrModule {

Constants of(int k)
{
    switch (k) {
    case 2:
        return {2, QStringLiteral("mükellef"), QStringLiteral("isl"), QStringLiteral("isx"), QStringLiteral("ISL"),
                QStringLiteral("isl.wdb"), QStringLiteral("İşletme"), 200000, 201300};
    case 3:
        return {3, QStringLiteral("mükellef"), QStringLiteral("muh"), QStringLiteral("mux"), QStringLiteral("MUH"),
                QStringLiteral("muh.wdb"), QStringLiteral("Muhasebe"), 100100, 100100};
    case 4:
        return {4, QStringLiteral("işveren"), QStringLiteral("prs"), QStringLiteral("prx"), QStringLiteral("PRS"),
                QStringLiteral("prs.wdb"), QStringLiteral("Personel"), 400000, 400000};
    case 5:
        return {5, QStringLiteral("mükellef"), QStringLiteral("smd"), QStringLiteral("smx"), QStringLiteral("SMD"),
                QStringLiteral("smd.wdb"), QStringLiteral("SMDefter"), 300000, 301300};
    case 6:
        return {6, QStringLiteral("ofis"), QStringLiteral("oto"), QStringLiteral("otx"), QStringLiteral("OTO"),
                QStringLiteral("vergioto.wdb"), QStringLiteral("Otomasyon"), 5000300, 5000300};
    default:
        return Constants();
    }
}

int rightBit(int k)
{
    switch (k) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 4;
    case 5: return 8;
    case 6: return 16;
    default: return 0;
    }
}

}  // namespace QxrModule
