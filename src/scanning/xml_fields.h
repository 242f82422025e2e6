#pragma once
#include <QString>

// The decoded certificate is a list of elements "<Name>value", each value
// ending at the next "<", with "&", "<" and ">" written as entities.
namespace scanning {

// The value after the first "<" + name + ">" (case-sensitive), up to the next
// "<", without leading blanks, entities replaced; empty when there is no such
// element.
QString xml_field_value(const QString& name, const QString& data);

// Replaces "&apos;", "&quot;", "&gt;", "&lt;" and "&amp;", in this order, each
// pass over the result of the one before.
QString xml_unescape(const QString& text);

// "&", "<" and ">" as entities ("&" first), so that xml_unescape gives the
// text back and a value can never start another element.
QString xml_escape(const QString& text);

}  // namespace scanning
