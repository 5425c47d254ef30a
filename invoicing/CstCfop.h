// The ICMS situation code and the CFOP of an invoice item.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>

namespace kiv::invoicing {

using platform::Decimal;

struct EntradaCst {
    bool nfce = false;
    bool cliente = true;           // billing kind "CLIENTE"
    QString cstDiferenciado;       // forced on every item by the header; empty for none
    bool interestadual = false;
    QString substTributario;       // icmexterno.substtributario of the pair of states
    Decimal aliquotaInterestadual; // icmexterno_origem.aliquota
    Decimal saida12, saida7, saida4;
    QString subsTributarioCliente; // clientes.subs_tributario
    QString consumidorFinal;       // "SIM" / "NAO"
};

// The item's code after the adjustments, from its initial code (the header's forced one or the product's).
[[nodiscard]] QString ajustaCst(const EntradaCst& e, const QString& cstInicial);

struct EntradaCfop {
    bool nfce = false;
    QString operacao;              // "5102" for an NFC-e, the header's natop for an NF-e
    QString cstDiferenciado;
    QString cstProduto;            // the product's own code, before any adjustment
    QString codigo;                // codsituacaotrib.codigo of the adjusted code; empty when not registered
    QString tipoProduto;           // "PRODUÇÃO PRÓPRIA", "COMBUSTÍVEL" or other
    QString consumidorFinal;
    bool interestadual = false;
    bool exterior = false;         // the destination is abroad (UF "EX")
    QString inscricaoDestino;      // state registration, "ISENTO" or "NAO CONTRIBUINTE"
};

// The item's CFOP: its first digit says where the goods go (5 inside the state, 6 to another, 7 abroad;
// 1, 2, 3 on an entry), the rest comes from the operation and the item's code. An NFC-e is always inside
// the state.
[[nodiscard]] QString escolheCfop(const EntradaCfop& e);

// The CFOP an NFC-e may carry.
[[nodiscard]] bool cfopDaNfce(const QString& cfop);
// Why an NFC-e cannot carry the item, naming it; empty when it can.
[[nodiscard]] QString recusaItemNfce(const QString& cfop, const QString& codigoProduto, const QString& descricao);

// What the ICMS group of an item's code (CST or CSOSN) carries in the document: its own base and ICMS
// (00, 10, 20, 51, 70, 90, CSOSN 900), a base reduction (20, 51, 70, 90, 900), ICMS-ST charged on it
// (10, 30, 70, 90, CSOSN 201, 202, 203, 900) and a Simples Nacional credit (CSOSN 101, 201, 900).
[[nodiscard]] bool grupoTemIcmsProprio(const QString& codigo);
[[nodiscard]] bool grupoTemReducao(const QString& codigo);
[[nodiscard]] bool grupoTemSt(const QString& codigo);
[[nodiscard]] bool grupoTemCreditoSimples(const QString& codigo);

// Whether the destination is no ICMS contributor (indIEDest 9): a customer by its IE indicator, a supplier
// by its registration's text.
[[nodiscard]] bool destinoNaoContribuinte(bool cliente, const QString& indicadorIe, const QString& inscricao);

} // namespace kiv::invoicing
