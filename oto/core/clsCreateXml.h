#pragma once
// A small builder over one XML document: elements made along "|"-separated
// tag paths whose steps carry their content ("b='1'") and attributes
// ("c(x='1';y='2')") inline, children whose content can be enciphered with
// the installation's XML content password (marked "_crypto" = 1, opened by
// the shared XML helpers), and the document loaded, saved and rendered.

#include "common/formats/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

class clsCreateXml
{
public:
    clsCreateXml();

    void puTag(const QString &tag);
    void puEmitCompact(bool on) { compact_ = on; }
    void puEmitXmlDecl(bool on) { xmlDecl_ = on; }

    // "name='value'": the name before "=" and the value without its quotes
    // when the text has exactly one "="; otherwise the whole text is the name.
    static void pf_xxx_nameValue(const QString &text, QString &name, QString &value);
    // True when `value` is a number that `n` (> 0) divides without remainder.
    static bool pf_bln_isMultiple(const QVariant &value, int n);
    // Without its "(" … ")" groups, marks included.
    static QString pf_str_noGroups(const QString &text);
    // The marked part of the text (by which of prefix, open and close are
    // set); `rest` the text without the first open + part + close.
    static QString pf_str_cutMarked(const QString &text, const QString &prefix, const QString &open, const QString &close,
                                    QString &rest);
    // Every open … close group (marks included) replaced, pass after pass:
    // one pass for count 1, else while both marks remain, a pass changed
    // the text and fewer than `count` passes ran (0: no limit).
    static QString pf_str_removeBetween(const QString &text, const QString &open, const QString &close,
                                        const QString &replacement, int count);
    // Without its "='…'" values.
    static QString pf_str_noValues(const QString &text);
    // Attribute pairs name, value, …; a first element that is itself a
    // non-empty list stands for the whole list.
    static QVariantList pf_var_params(const QVariantList &list);

    qx::formats::XmlNode puRoot_obj() const { return doc_; }
    qx::formats::XmlNode puXml_obj() const { return doc_; }

    // Adds the pairs as attributes of the node (or of the element at the tag
    // path from the root); nothing for a node not found or an odd list. 0.
    long pf_lng_attributes(qx::formats::XmlNode node, const QVariantList &pairs);
    long pf_lng_attributes(const QString &path, const QVariantList &pairs);
    // Builds the elements a tag path ("a|b='1'|c") names, `content` on the last one.
    void puAddPath(const QString &tagPath, const QString &content);
    // The document as text (the declaration when puEmitXmlDecl is on).
    QString puXml_str(bool compact);
    [[nodiscard]] bool puLoadXml_lng(const QString &text);
    [[nodiscard]] bool puLoadXmlFile_lng(const QString &path);
    // A child of the root with its content, enciphered when `cipher` is 1
    // (then marked "_crypto" = 1), and its attributes. A content that cannot
    // be enciphered is not stored at all (never in the clear): the child
    // stays empty and puAddChild_lng gives 0.
    qx::formats::XmlNode puAddChild_obj(const QString &tag, const QString &content, int cipher, const QVariantList &pairs = {});
    [[nodiscard]] long puAddChild_lng(const QString &tag, const QString &content, int cipher, const QVariantList &pairs = {});
    // Written to a temporary name and renamed; false when it cannot be.
    [[nodiscard]] bool puSaveXml_lng(const QString &path);

private:
    qx::formats::XmlNode addChild(const QString &tag, const QString &content, int cipher, const QVariantList &pairs, bool *ok);
    qx::formats::XmlNode doc_;
    bool compact_ = false, xmlDecl_ = true;
};
