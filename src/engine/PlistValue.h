#pragma once
// An Apple XML property list read into a tree (dict, array, string, number, bool).
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lx {

class PlistValue {
public:
    enum class Kind { None, Dict, Array, String, Integer, Real, Bool };

    // Parses the XML text; false and a reason when it is not a property list.
    static bool parse(const std::string& xml, PlistValue& out, std::string& error);

    Kind kind() const { return kind_; }
    bool isDict() const { return kind_ == Kind::Dict; }
    // Member of a dict, or null.
    const PlistValue* find(const std::string& key) const;
    const std::vector<std::pair<std::string, PlistValue>>& members() const { return members_; }
    const std::vector<PlistValue>& items() const { return items_; }
    std::string asString() const;
    double asNumber(double fallback = 0.0) const;
    bool asBool() const;

private:
    friend class PlistBuilder;
    Kind kind_ = Kind::None;
    std::string text_;
    double number_ = 0.0;
    bool flag_ = false;
    std::vector<std::pair<std::string, PlistValue>> members_;
    std::vector<PlistValue> items_;
};

}  // namespace lx
