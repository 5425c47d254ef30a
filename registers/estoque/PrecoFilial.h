// The branch price transfer: a selection of products with their stock rows copied into the
// database of a branch listed in empresa_bd; quantities are never copied.
#pragma once

#include "registers/estoque/EstoqueComum.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <functional>
#include <vector>

namespace kiv::platform::crypto {
class SecretProtector;
}
namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::estoque {

struct FiltroFilial {
    int grupo1 = 0;
    int grupo2 = 0;
    int marca = 0;
    QString codigoProduto;
    QString descricao;
    bool inicia = false;
    bool atualizadosSeteDias = false;
    // "Inicio": the position, from 1, of the first row to transfer ("0" and "1" both start at the
    // first row). Not a whole number: AcaoRecusada.
    QString inicio = QStringLiteral("1");
};

// One selected row: the product's and the stock row's columns by name (text; null absent), the
// brand name and the sale unit.
struct LinhaFilial {
    QHash<QString, QString> produto;
    QHash<QString, QString> estoque;
    QString marca;
    [[nodiscard]] QString codigoProduto() const { return produto.value(QStringLiteral("codigo_produto")); }
};

// The selection in a stable order (product id, then brand).
[[nodiscard]] std::vector<LinhaFilial> selecionaParaFilial(kiv::platform::db::Connection& conn, const FiltroFilial& f);

struct EmpresaBd {
    int id = 0;
    QString filial;
    QString ip;
    int porta = 5432;
    QString banco;
    QString usuario;
    QString senha;   // as stored: the protected form
};

[[nodiscard]] std::vector<EmpresaBd> listaFiliais(kiv::platform::db::Connection& conn);

inline constexpr const char* kErroConexaoFilial = "Erro ao conectar com o servidor da filial";

// Opens `filial` on the branch row; the password is opened from its protected form here and
// never kept. Throws AcaoRecusada kErroConexaoFilial when the branch cannot be reached or the
// password cannot be opened.
void conectaFilial(kiv::platform::db::Connection& filial, const EmpresaBd& bd,
                   const kiv::platform::crypto::SecretProtector& segredos);

enum class SituacaoFilial { Novo, Atualizado, Ignorado, Erro };

struct ResultadoProdutoFilial {
    QString codigoProduto;
    SituacaoFilial situacao = SituacaoFilial::Ignorado;
    QString erro;
};

struct ResultadoFilial {
    int total = 0;
    int novos = 0;
    int atualizados = 0;
    std::vector<ResultadoProdutoFilial> produtos;
    QStringList memo;
};

// Copies each row into the branch, from the first, each row in one branch transaction of its own
// (a failing row leaves nothing half-written there and the run goes on). `progresso` is called
// after each row with the rows done.
[[nodiscard]] ResultadoFilial transfereParaFilial(kiv::platform::db::Connection& filial,
                                                  const std::vector<LinhaFilial>& linhas,
                                                  const std::function<QString()>& horaAgora,
                                                  const std::function<void(int)>& progresso = {});

} // namespace kiv::registers::estoque
