// The 50-item NF-e record the fiscal benchmarks write, read and sign.
#pragma once

#include "fiscal/base/DFeTexto.h"
#include "fiscal/nfe/document/TNFe.h"
#include "platform/decimal/Decimal.h"

#include <QString>

namespace kiv::bench {

// Builds one fully fixed invoice in memory, with no clock, random or file input, so each call
// yields the same data; header, issuer and recipient are filled first, then a loop appends the
// items, and a single payment closes the record.
inline constexpr int kItens = 50;

inline fiscal::nfe::TNFe documento50Itens()
{
    using namespace kiv::fiscal;
    using namespace kiv::fiscal::nfe;
    using kiv::platform::Decimal;
    TNFe nfe;
    nfe.infNFe.Versao = 4.00;
    TIde& ide = nfe.Ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    ide.modelo = 55;
    ide.serie = 1;
    ide.nNF = 1;
    // A constant date, 15 March 2026 at 10:30, keeps the record the same from run to run.
    ide.dEmi = DataHora(QDate(2026, 3, 15), QTime(10, 30));
    ide.tpNF = TTipoNFe::tnSaida;
    ide.cMunFG = 3550308;
    ide.tpImp = TZUDaTipoImpressao::tiRetrato;
    ide.verProc = QStringLiteral("Kiv");
    nfe.Emit.CNPJCPF = QStringLiteral("11222333000181");
    nfe.Emit.xNome = QStringLiteral("OFICINA EXEMPLO LTDA");
    nfe.Emit.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    nfe.Emit.EnderEmit.nro = QStringLiteral("100");
    nfe.Emit.EnderEmit.xBairro = QStringLiteral("CENTRO");
    nfe.Emit.EnderEmit.cMun = 3550308;
    nfe.Emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    nfe.Emit.EnderEmit.UF = QStringLiteral("SP");
    // Held as a number, so the leading zero of 01001000 is dropped; typed with it, the literal
    // would be read as octal.
    nfe.Emit.EnderEmit.CEP = 1001000;
    nfe.Emit.IE = QStringLiteral("111111111119");
    nfe.Dest.CNPJCPF = QStringLiteral("99888777000100");
    nfe.Dest.xNome = QStringLiteral("COMERCIO CLIENTE SA");
    // Built from the issuer's address as it stands here, so this must come after the EnderEmit
    // assignments above.
    nfe.Dest.EnderDest = TEnderDest{nfe.Emit.EnderEmit};
    for (int i = 0; i < kItens; ++i) {
        TDetCollectionItem& it = nfe.Det.New();
        it.Prod.nItem = i + 1;
        // Zero-padded to four digits in base 10: i = 0 gives P0001, i = 49 gives P0050.
        it.Prod.cProd = QStringLiteral("P%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        it.Prod.cEAN = QStringLiteral("7891000315507");
        it.Prod.cEANTrib = it.Prod.cEAN;
        it.Prod.xProd = QStringLiteral("PECA DE REPOSICAO %1").arg(i + 1);
        it.Prod.NCM = QStringLiteral("87083090");
        it.Prod.CFOP = QStringLiteral("5102");
        it.Prod.uCom = it.Prod.uTrib = QStringLiteral("UN");
        it.Prod.qCom = it.Prod.qTrib = Decimal(2);
        it.Prod.vUnCom = it.Prod.vUnTrib = Decimal::parse(u"12.34");
        // Quantity times unit price, worked out by hand: 2 x 12.34 = 24.68; change the three
        // together.
        it.Prod.vProd = Decimal::parse(u"24.68");
        it.Imposto.ICMS.CST = TCSTIcms::cst00;
        it.Imposto.ICMS.vBC = it.Prod.vProd;
        it.Imposto.ICMS.pICMS = Decimal(18);
        // 18% of 24.68 is 4.4424, written rounded to 4.44.
        it.Imposto.ICMS.vICMS = Decimal::parse(u"4.44");
        it.Imposto.PIS.CST = TCSTPis::pis01;
        it.Imposto.PIS.vBC = it.Prod.vProd;
        it.Imposto.PIS.pPIS = Decimal::parse(u"1.65");
        it.Imposto.COFINS.CST = TCSTCofins::cof01;
        it.Imposto.COFINS.vBC = it.Prod.vProd;
        it.Imposto.COFINS.pCOFINS = Decimal::parse(u"7.6");
    }
    // The sum of the items, 50 x 24.68 = 1234.00; it is a literal, so changing kItens or the item
    // price means changing it too.
    nfe.pag.New().vPag = Decimal::parse(u"1234.00");
    return nfe;
}

} // namespace kiv::bench
