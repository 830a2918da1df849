/*
 * Reads property list XML into a tree of PlistValue and converts the leaves on request. parse()
 * lets tinyxml2 check the XML, steps inside the plist wrapper and hands the first element to
 * PlistBuilder, which calls itself for the contents of dicts and arrays. The first error stops the
 * whole descent and its reason travels back through the error string. The accessors report no
 * errors: a value of another kind gives a fallback, an empty string, false or null.
 */
#include "engine/PlistValue.h"

#include <tinyxml2.h>

#include <cstdlib>

namespace lx {

// Turns XML elements into values; depth-limited so a hostile file cannot exhaust the stack.
class PlistBuilder {
public:
    static bool build(const tinyxml2::XMLElement* e, PlistValue& out, int depth, std::string& error) {
        // The root has depth 0, so an element 64 levels below it is still read and one at 65 fails
        // the parse.
        if (depth > 64) {
            error = "nested too deeply";
            return false;
        }
        std::string name = e->Name();
        const char* text = e->GetText();
        if (name == "dict") {
            out.kind_ = PlistValue::Kind::Dict;
            for (const auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
                if (std::string(c->Name()) != "key") {
                    error = "dict entry without a key";
                    return false;
                }
                const char* key = c->GetText();
                const auto* valueElement = c->NextSiblingElement();
                if (!valueElement) {
                    error = "key without a value";
                    return false;
                }
                PlistValue value;
                if (!build(valueElement, value, depth + 1, error))
                    return false;
                // An empty key element has null text and is stored as "". Repeated keys are all
                // kept, in file order.
                out.members_.emplace_back(key ? key : "", std::move(value));
                // Keys and values are siblings, so c moves onto the value and the loop's own step
                // then reaches the next key. Without this the value would be taken for a key and
                // rejected.
                c = valueElement;
            }
        } else if (name == "array") {
            out.kind_ = PlistValue::Kind::Array;
            for (const auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
                PlistValue value;
                if (!build(c, value, depth + 1, error))
                    return false;
                out.items_.push_back(std::move(value));
            }
        } else if (name == "string" || name == "data" || name == "date") {
            out.kind_ = PlistValue::Kind::String;
            out.text_ = text ? text : "";
        } else if (name == "integer" || name == "real") {
            out.kind_ = name == "integer" ? PlistValue::Kind::Integer : PlistValue::Kind::Real;
            out.text_ = text ? text : "";
            // Text without a leading number gives 0. A double holds whole numbers exactly only up
            // to 2^53, but text_ keeps the digits as written.
            out.number_ = std::strtod(out.text_.c_str(), nullptr);
        } else if (name == "true" || name == "false") {
            out.kind_ = PlistValue::Kind::Bool;
            out.flag_ = name == "true";
        } else {
            error = "unknown element <" + name + ">";
            return false;
        }
        return true;
    }
};

bool PlistValue::parse(const std::string& xml, PlistValue& out, std::string& error) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = "not well-formed XML";
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) {
        error = "empty document";
        return false;
    }
    if (std::string(root->Name()) == "plist")
        root = root->FirstChildElement();
    if (!root) {
        error = "empty property list";
        return false;
    }
    // build() appends to the member and item lists, so old content must go first. If build()
    // fails, out keeps what was read up to that point; the earlier failures leave it untouched.
    out = PlistValue();
    return PlistBuilder::build(root, out, 0, error);
}

// Searches in file order, so the first of several equal keys wins. The pointer leads into members_
// and is valid only while this value lives unchanged.
const PlistValue* PlistValue::find(const std::string& key) const {
    for (const auto& [k, v] : members_) {
        if (k == key)
            return &v;
    }
    return nullptr;
}

std::string PlistValue::asString() const {
    return text_;
}

double PlistValue::asNumber(double fallback) const {
    if (kind_ == Kind::Integer || kind_ == Kind::Real)
        return number_;
    if (kind_ == Kind::String) {
        char* end = nullptr;
        double v = std::strtod(text_.c_str(), &end);
        // strtod leaves end at the start when it finds no number: "abc" gives the fallback, while
        // "12px" gives 12.
        return end != text_.c_str() ? v : fallback;
    }
    if (kind_ == Kind::Bool)
        return flag_ ? 1.0 : 0.0;
    return fallback;
}

bool PlistValue::asBool() const {
    if (kind_ == Kind::Bool)
        return flag_;
    if (kind_ == Kind::Integer || kind_ == Kind::Real)
        return number_ != 0.0;
    // Only these exact spellings count, so "True" is false. Dicts and arrays have no text and end
    // up false as well.
    return text_ == "true" || text_ == "1";
}

}  // namespace lx
