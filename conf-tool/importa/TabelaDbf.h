// A dBase III table of the old system: the field list from the header, each row's values typed by their field
// (text, number, date, logical, memo from the ".dbt" file), texts decoded from the DOS code page the header
// names. Deleted rows are left out, as the old system hid them.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kiv::conf_tool::importa {

// Raised with a message for the user naming the file and what is wrong with it.
class ErroDbf : public std::runtime_error {
public:
    explicit ErroDbf(const QString& mensagem);
    [[nodiscard]] QString mensagem() const { return QString::fromUtf8(what()); }
};

enum class PaginaCodigo { Dos437, Dos850, Windows1252 };

struct CampoDbf {
    QString nome;     // upper case, as the header has it
    char tipo = 'C';  // C, N, F, D, L, M
    int tamanho = 0;
    int decimais = 0;
};

class TabelaDbf {
public:
    // Reads `nome` (".dbf" added, letters' case ignored) from `pasta` in a reader process of its own (a file that
    // upsets the reader ends that process with a message, not the program); raises ErroDbf when the file is
    // missing, shorter than its header says, or its memo file is needed and missing. The rows stay on disk:
    // what the table takes in memory does not grow with its size.
    static TabelaDbf abre(const QString& pasta, const QString& nome);
    // The same from bytes, read here (the memo file's bytes, when the table has memos).
    static TabelaDbf le(const QByteArray& dbf, const QByteArray& dbt, const QString& nome);

    [[nodiscard]] const QString& nome() const { return nome_; }
    [[nodiscard]] const std::vector<CampoDbf>& campos() const { return campos_; }
    [[nodiscard]] int linhas() const { return static_cast<int>(inicios_.size()); }
    [[nodiscard]] PaginaCodigo pagina() const { return pagina_; }
    // Position of a field by name (case ignored); -1 when the table has no such field.
    [[nodiscard]] int campo(QStringView nome) const;
    // Position of a field that must exist: a missing one raises ErroDbf naming table and field.
    [[nodiscard]] int exige(QStringView nome) const;

    // A value: QString for C/M (trailing blanks removed), platform::Decimal for N/F, QDate for D, bool for
    // L; a null QVariant for a blank number, date or logical.
    [[nodiscard]] QVariant valor(int linha, int campo) const;
    [[nodiscard]] QVariant valor(int linha, QStringView nome) const { return valor(linha, exige(nome)); }
    // The value as text: a number in point notation without trailing blanks, a date as yyyy-MM-dd.
    [[nodiscard]] QString texto(int linha, QStringView nome) const;

private:
    struct Dados;
    static TabelaDbf dosRegistros(std::shared_ptr<Dados> dados, const QString& nome);
    const std::vector<QVariant>& linha(int i) const;

    QString nome_;
    PaginaCodigo pagina_ = PaginaCodigo::Dos850;
    std::vector<CampoDbf> campos_;
    std::shared_ptr<Dados> dados_;
    std::vector<qint64> inicios_;   // where each row's record begins
};

// Reads a dBase table record by record from `dbf` (and `dbt` for its memos), every pointer and length bounded
// by the files' sizes before it is read, and writes its code page, its fields and its rows (deleted ones left
// out) as records of texts. Raises ErroDbf. What the reader process runs.
void converteDbf(QIODevice& dbf, QIODevice* dbt, const QString& nome, QIODevice& saida);

// Text in the given code page (exposed for the tests' writer).
[[nodiscard]] QString decodifica(const char* dados, int tamanho, PaginaCodigo pagina);
[[nodiscard]] QByteArray codifica(const QString& texto, PaginaCodigo pagina);

} // namespace kiv::conf_tool::importa
