// Reads the structure files (restricted CREATE SEQUENCE / TABLE / INDEX, see schema/README.md)
// into a SchemaModel.
#pragma once

#include "platform/schema/SchemaModel.h"

#include <QString>

namespace kiv::platform::schema {

class DdlParser {
public:
    explicit DdlParser(SchemaModel& model) : m_model(model) {}

    // Each throws SchemaParseError naming the file (`source`) and the line.
    void parseText(const QString& text, const QString& source);
    void parseFile(const QString& path);
    // Every "*.sql" of the folder, in file-name order.
    void parseFolder(const QString& folder);

    // Convenience: a model from one folder.
    [[nodiscard]] static SchemaModel fromFolder(const QString& folder);

private:
    SchemaModel& m_model;
};

} // namespace kiv::platform::schema
