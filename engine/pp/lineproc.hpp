// The line preprocessor: statements, directives and rule rewriting of one
// logical source line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// VX_PREPROLINE(line, number, source). Throws xrt::Break (unvalued) when the
// line is abandoned (circularity, cyclic #translate).
std::string VX_PREPROLINE(std::string_view line, std::optional<long> number = std::nullopt,
                          std::string_view source = {});

// Directive helpers (static functions of the module).
size_t COMPILEDEFINE(std::string_view text);
size_t REMOVEDEFINE(std::string_view name);
int SETIFDEF(std::string_view name, bool isIfdef);
// COMPILERULE(text, table, exact, upper) on the translate or the command
// table: true when a rule was appended, false after a reported error.
bool COMPILERULE(std::string_view text, bool commandTable, bool exact, bool upper = true);

// VX_PREPROTEXT(text, lines): the per-line results in lines, the joined
// output as result.
std::string VX_PREPROTEXT(std::string_view text, std::vector<std::string>* lines = nullptr);

// Splits text at semicolons outside strings: the first piece, then the
// others (without leading blanks when dropLeading) in order; a blank last
// piece is left out.
std::vector<std::string> splitStatements(std::string_view text, bool dropLeading);
// The same into views of text; returns the number of pieces.
size_t splitStatements(std::string_view text, bool dropLeading, std::vector<std::string_view>& pieces);

}  // namespace vx
