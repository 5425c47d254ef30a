// The standard tables of the maker's central database copied into the local reference tables: for each
// ticked table, in a fixed order, every central row whose key the local table lacks is inserted (through
// the shell's one copy routine, values typed); the NCM table also refreshes its existing rows and sets the
// output taxes by the company's federal regime, customers get their companion rows, and the screen
// settings are copied by the group chosen in the filter window.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <span>

namespace kiv::platform::db {
class Connection;
class MySqlConnection;
}

namespace kiv::conf_tool {

enum class RegraPadrao { Padrao, Clientes, Ncm, Telas };

struct TabelaPadrao {
    QStringView caixa;     // the check box
    QStringView legenda;   // its caption
    QStringView metodo;    // the window's routine for it
    QStringView central;   // the central table
    QStringView local;
    QStringView chave1;    // the key that decides whether a row is absent
    QStringView chave2;    // a second key column, or empty
    RegraPadrao regra = RegraPadrao::Padrao;
};

// The public tables shipped beside the structure (the program folder's "schema/data": tax codes, CFOP,
// units, NCM, states and municipalities), loaded where the database lacks them, before the central copy.
// Empty when they were loaded; else why not, and nothing of them was kept.
[[nodiscard]] QString carregaTabelasPublicas(platform::db::Connection& local, const QString& pastaPrograma);

// The 31 tables in the order they are copied.
[[nodiscard]] std::span<const TabelaPadrao> tabelasPadrao();

// The filter window's answer for the screen settings.
enum class EscolhaTelas { Cancelar, Filtrar, Todos };
struct FiltroTelas {
    EscolhaTelas escolha = EscolhaTelas::Cancelar;
    QString filtro;
};

struct PassoCopiado {
    QString tabela;
    int inseridas = 0;
    int existentes = 0;
};

class CopiaTabelasPadrao {
public:
    // `regimeFed`: the company's REGIME_FED, which sets a new classification's output taxes.
    CopiaTabelasPadrao(platform::db::Connection& local, platform::db::MySqlConnection& central, QString regimeFed);

    // The filter window, shown with the central groups of screen settings.
    std::function<FiltroTelas(const QStringList& filtros)> escolheTelas;
    // After every hundred rows and at the end of each table: the table and the rows seen so far.
    std::function<void(const QString& tabela, int linhas)> progresso;
    // Every central read goes through it (the data module's retry after a lost link); none: read at once.
    std::function<void(const std::function<void()>& leitura)> leCentral;

    // Runs the tables whose positions in tabelasPadrao() are given, in the fixed order. Stops at the
    // first error, which it raises; rows stored before it stay.
    QList<PassoCopiado> executa(const QList<int>& marcadas);

    PassoCopiado copia(const TabelaPadrao& tabela);

private:
    PassoCopiado padrao(const TabelaPadrao& t, const QString& sqlCentral,
                        const std::optional<QString>& parametro = std::nullopt);
    PassoCopiado clientes(const TabelaPadrao& t);
    PassoCopiado ncm(const TabelaPadrao& t);
    PassoCopiado telas(const TabelaPadrao& t);
    void le(const std::function<void()>& leitura);
    void avisa(const QString& tabela, int linhas, bool fim);

    platform::db::Connection& m_local;
    platform::db::MySqlConnection& m_central;
    QString m_regimeFed;
};

} // namespace kiv::conf_tool
