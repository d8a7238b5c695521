#pragma once
// A request or reply document of the maker's web API. Requests collect values
// under "|"-separated paths and are written as XML with the root "webApi";
// replies are read as XML or JSON.

#include <QtCore/QString>
#include <QtCore/QVariant>

#include "common/formats/JsonObject.h"
#include "common/formats/XmlNode.h"

class clsWebApi
{
public:
    enum Format { FormatNone = 0, FormatXml = 1, FormatJson = 2 };

    clsWebApi();

    // Loads a reply: XML when the trimmed text starts with "<" and ends with
    // ">", JSON for "{" and "}". Returns the format, 0 when neither parses.
    int puLoad_lng(const QString &text);
    int format() const { return format_; }
    // The text at the path, its zip and cipher marks undone; with asMarkup
    // the element's inner XML (or the member's JSON). Empty when missing.
    QVariant puGetValue_var(const QString &path, bool asMarkup = false) const;

    // With true, paths are trimmed and lower-cased; 0 (false) uses them as given.
    void setPupPathNormalize_bln(bool on) { normalize_ = on; }
    bool pupPathNormalize_bln() const { return normalize_; }
    // Adds one value under the path; crypto 1 enciphers it. 1 or 0.
    long puSet_lng(const QString &path, const QVariant &value, int crypto = 0);
    // Format 1: the collected values as XML with the root "webApi".
    QString puToString_str(int format = 1) const;

    // The reply's outcome by the usual items: "status" when present, else
    // "issucceded" (1/true → 1, otherwise 0).
    int replyStatus() const;
    // Whether the loaded reply carries "status" or "issucceded" at all.
    bool hasOutcome() const;

private:
    QString path(const QString &p) const;
    QString textOf(const qx::formats::XmlNode &n, bool asMarkup) const;

    qx::formats::XmlNode request_;
    qx::formats::XmlNode replyXml_;
    qx::formats::JsonObject replyJson_;
    int format_ = FormatNone;
    bool normalize_ = false;
};
