/*
 * Settings values are held per type with a side map of group numbers, and this code keeps the two
 * in step as batches are merged, stamped with a group or copied out by group.
 */
#include "platform/log.h"
#include "platform/settings_store_file.h"

void StoreValues::add_older(StoreValues&& older) {
    // A key written again here belongs to the group it was written with here, or to none.
    for (const auto& [key, value] : ints) older.int_groups.erase(key);
    for (const auto& [key, value] : floats) older.float_groups.erase(key);
    ints.merge(older.ints);  // merge keeps the entry already here when both hold a key
    floats.merge(older.floats);
    // With a=2 ungrouped here and a=1 in group 5 in the older batch, the erase above has dropped
    // that 5; otherwise this merge would tie the newer value to group 5.
    int_groups.merge(older.int_groups);
    float_groups.merge(older.float_groups);
}

void StoreValues::set_group(uint32_t group) {
    for (const auto& [key, value] : ints) int_groups[key] = group;
    for (const auto& [key, value] : floats) float_groups[key] = group;
}

void StoreValues::copy_with_group(bool is_float, const std::string& key, StoreValues& into) const {
    const auto& groups = is_float ? float_groups : int_groups;
    const auto found = groups.find(key);
    // Group 0 means ungrouped, so such a key is copied alone.
    const uint32_t group = found == groups.end() ? 0 : found->second;
    auto copy = [&](const auto& values, const auto& value_groups, auto& to, auto& to_groups, bool of_floats) {
        for (const auto& [name, value] : values) {
            const auto in_group = value_groups.find(name);
            const bool same_group = group != 0 && in_group != value_groups.end() && in_group->second == group;
            // The type check matters because an int and a float may share a name.
            if (!same_group && !(of_floats == is_float && name == key)) continue;
            to[name] = value;
            if (same_group) to_groups[name] = group;
        }
    };
    copy(ints, int_groups, into.ints, into.int_groups, false);
    copy(floats, float_groups, into.floats, into.float_groups, true);
}

std::string StoreValues::key_list(size_t most) const {
    std::string out;
    size_t listed = 0;
    auto add = [&](const std::string& key) {
        // Counting goes on past the limit so the ending can tell that keys were left out: a, b, c
        // with most 2 gives "a, b, ...".
        if (listed++ < most) out += (out.empty() ? "" : ", ") + escape_text(key);
    };
    for (const auto& [key, value] : ints) add(key);
    for (const auto& [key, value] : floats) add(key);
    if (listed > most) out += ", ...";
    return out;
}
