#pragma once
// A behaviour class's public fields by name, registered beside its operations: printed by the
// runner, set by name from level files (numbers, whole numbers, flags and texts), and, for
// references, checked once at scene start so an unset one is reported with its name. A number or
// whole number may declare the range its values must lie in; every value set by name is read by
// one parser (field_value_problem), which refuses non-finite numbers and values out of range.
#include <any>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/scene_object.h"

class Behaviour;

enum class FieldType { number, whole_number, flag, text, reference, reference_list, other };

struct FieldInfo {
    std::string name;
    FieldType type = FieldType::other;
    bool optional = false;  // a reference that may stay unset
    // Numbers and whole numbers: the range a value set by name must lie in, ends included.
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    std::function<std::string(const Behaviour&)> print;
    // Number, whole number, flag and text fields: parses `value` into the field; false if it does not read.
    std::function<bool(Behaviour&, std::string_view value)> set;
    // Reference fields: the labels of the unset entries ("GameButtons[2]", or the name itself).
    std::function<std::vector<std::string>(const Behaviour&)> unset;
    std::any member;  // the member pointer, so a field's name can be found from it

    // Marks a reference field that may stay unset, so it is not reported at scene start.
    FieldInfo& may_be_unset() {
        optional = true;
        return *this;
    }
    FieldInfo& range(double low_value, double high_value) {
        low = low_value;
        high = high_value;
        return *this;
    }
    bool has_range() const { return low > -std::numeric_limits<double>::infinity() || high < std::numeric_limits<double>::infinity(); }
};

// What is wrong with `value` (as text) for `field`, or "" when it may be set: a field that cannot
// be set by name, a value that does not read as the field's type, a number that is not finite or
// does not fit, or one outside the field's range.
std::string field_value_problem(const FieldInfo& field, std::string_view value);

namespace field_detail {

template <class V>
struct is_ref : std::false_type {};
template <class X>
struct is_ref<Ref<X>> : std::true_type {};
template <class V>
struct is_ref_list : std::false_type {};
template <class X>
struct is_ref_list<std::vector<Ref<X>>> : std::true_type {};
template <class V>
struct is_list : std::false_type {};
template <class X, class A>
struct is_list<std::vector<X, A>> : std::true_type {};

bool parse_number(std::string_view text, float& out);  // finite and fitting a float
bool parse_whole_number(std::string_view text, int& out);
bool parse_flag(std::string_view text, bool& out);
std::string print_number(float value);
std::string print_ref(const SceneObject* object);
std::string print_vec(Vec3 value);

template <class V>
constexpr FieldType type_of() {
    if constexpr (std::is_same_v<V, bool>) return FieldType::flag;
    else if constexpr (std::is_integral_v<V>) return FieldType::whole_number;
    else if constexpr (std::is_floating_point_v<V>) return FieldType::number;
    else if constexpr (std::is_same_v<V, std::string>) return FieldType::text;
    else if constexpr (is_ref<V>::value) return FieldType::reference;
    else if constexpr (is_ref_list<V>::value) return FieldType::reference_list;
    else return FieldType::other;
}

template <class V>
std::string print_value(const V& value) {
    if constexpr (std::is_same_v<V, bool>) return value ? "true" : "false";
    else if constexpr (std::is_enum_v<V>) return std::to_string(static_cast<int>(value));
    else if constexpr (std::is_integral_v<V>) return std::to_string(value);
    else if constexpr (std::is_floating_point_v<V>) return print_number(static_cast<float>(value));
    else if constexpr (std::is_same_v<V, std::string>) return "\"" + value + "\"";
    else if constexpr (is_ref<V>::value) return print_ref(value.object());
    else if constexpr (std::is_same_v<V, Vec3>) return print_vec(value);
    else if constexpr (is_list<V>::value) {
        if constexpr (is_ref_list<V>::value || std::is_same_v<V, std::vector<Vec3>> ||
                      std::is_arithmetic_v<typename V::value_type> || std::is_same_v<V, std::vector<std::string>>) {
            std::string out = "[";
            for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + print_value(value[i]);
            return out + "]";
        } else {
            return "[" + std::to_string(value.size()) + " entries]";
        }
    } else {
        return "(set in code)";
    }
}

template <class V>
bool set_value(V& field, std::string_view text) {
    if constexpr (std::is_same_v<V, bool>) return parse_flag(text, field);
    else if constexpr (std::is_integral_v<V>) {
        int parsed = 0;
        if (!parse_whole_number(text, parsed)) return false;
        field = static_cast<V>(parsed);
        return true;
    } else if constexpr (std::is_floating_point_v<V>) {
        float parsed = 0.0f;
        if (!parse_number(text, parsed)) return false;
        field = static_cast<V>(parsed);
        return true;
    } else {
        field = std::string(text);
        return true;
    }
}

}  // namespace field_detail

// The field of `T` described by `member`, as its Kind registers it.
template <class T, class V>
FieldInfo make_field(std::string name, V T::*member) {
    using namespace field_detail;
    FieldInfo info;
    info.name = std::move(name);
    info.type = type_of<V>();
    info.member = member;
    info.print = [member](const Behaviour& b) { return print_value(static_cast<const T&>(b).*member); };
    if constexpr (type_of<V>() == FieldType::number || type_of<V>() == FieldType::whole_number ||
                  type_of<V>() == FieldType::flag || type_of<V>() == FieldType::text)
        info.set = [member](Behaviour& b, std::string_view value) { return set_value(static_cast<T&>(b).*member, value); };
    if constexpr (is_ref<V>::value) {
        info.unset = [member, label = info.name](const Behaviour& b) {
            return (static_cast<const T&>(b).*member).object() ? std::vector<std::string>{} : std::vector<std::string>{label};
        };
    } else if constexpr (is_ref_list<V>::value) {
        info.unset = [member, label = info.name](const Behaviour& b) {
            std::vector<std::string> missing;
            const V& list = static_cast<const T&>(b).*member;
            for (size_t i = 0; i < list.size(); ++i)
                if (!list[i].object()) missing.push_back(label + "[" + std::to_string(i) + "]");
            return missing;
        };
    }
    return info;
}
