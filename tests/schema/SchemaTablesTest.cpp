/*
 * Looks up schema tables by name without regard to case, and expects null for an unknown name.
 */
#include "schema/SchemaTables.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

TEST(SchemaTables, FindsATableWhateverTheCaseOfItsName)
{
    ASSERT_NE(SchemaTable("spirequip"), nullptr);
    EXPECT_EQ(SchemaTable("spirequip")->name, QStringLiteral("SPIREQUIP"));
    EXPECT_EQ(SchemaTable("NoSuchTable"), nullptr);
}

} // namespace
