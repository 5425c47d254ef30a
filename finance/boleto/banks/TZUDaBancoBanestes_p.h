#pragma once

// What Banese writes in its CNAB 400 detail as Banestes does, parts of the record and the
// instructions, and how both check the beneficiary of a return.

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/TZUDaCedente.h"
#include "finance/boleto/TZUDaTitulo.h"

#include <array>

namespace kiv::finance::boleto::banestes {

// 001-139: the beneficiary, the numbers, the fine, the guarantor, the wallet, the occurrence,
// the due date and the face value.
inline constexpr std::array kInicioDetalhe400{
    CnabField{1, 1, CnabFill::NumericConst, "1"},
    CnabField{2, 2, CnabFill::Numeric, "TipoInscricao"},
    CnabField{4, 14, CnabFill::ZeroText, "CNPJCPF"},
    CnabField{18, 11, CnabFill::Numeric, "Conta"},
    CnabField{29, 9, CnabFill::AlphaConst, ""},
    CnabField{38, 25, CnabFill::Alpha, "SeuNumero"},
    CnabField{63, 10, CnabFill::Numeric, "NossoNumero"},
    CnabField{73, 1, CnabFill::Numeric, "CodigoMulta"},
    CnabField{74, 9, CnabFill::Numeric, "Multa"},
    CnabField{83, 6, CnabFill::AlphaConst, ""},
    CnabField{89, 4, CnabFill::NumericConst, "0000"},
    CnabField{93, 1, CnabFill::Numeric, "TipoAvalista"},
    CnabField{94, 14, CnabFill::ZeroText, "CNPJCPFAvalista"},
    CnabField{108, 1, CnabFill::Numeric, "Carteira"},
    CnabField{109, 2, CnabFill::Numeric, "Ocorrencia"},
    CnabField{111, 10, CnabFill::Alpha, "NumeroDocumento"},
    CnabField{121, 6, CnabFill::Numeric, "Vencimento"},
    CnabField{127, 3, CnabFill::NumericConst, "000"},
    CnabField{130, 10, CnabFill::Numeric, "Valor"},
};

// 174-234: the discount, IOF, rebate and the payer's document.
inline constexpr std::array kDescontosDetalhe400{
    CnabField{174, 6, CnabFill::Numeric, "DataDesconto"},
    CnabField{180, 13, CnabFill::Numeric, "Desconto"},
    CnabField{193, 13, CnabFill::Numeric, "IOF"},
    CnabField{206, 13, CnabFill::Numeric, "Abatimento"},
    CnabField{219, 2, CnabFill::Numeric, "TipoSacado"},
    CnabField{221, 14, CnabFill::ZeroText, "CNPJCPFSacado"},
};

// A protest after the due date is "P6" and its days; otherwise the two instructions.
inline QString instrucoes400(const TZUDaTitulo& t)
{
    const QDate venc = t.Vencimento();
    return t.DataProtesto().isValid() && venc.isValid() && t.DataProtesto() > venc
        ? QStringLiteral("P6") + cnab::exato(QString::number(venc.daysTo(t.DataProtesto())), 2, "Dias de protesto")
        : cnab::exato(t.Instrucao1.trimmed(), 2, "Instrução 1") + cnab::exato(t.Instrucao2.trimmed(), 2, "Instrução 2");
}

// A boleto the bank printed beforehand is the bank's to issue.
inline bool clienteEmite(const TZUDaCedente& c)
{
    return c.ResponEmissao == TZUDaResponEmissao::tbCliEmite || c.ResponEmissao == TZUDaResponEmissao::tbBancoNaoReemite;
}

// The return's bank, its date and its beneficiary: the document of the first detail must be
// ours and the header's account must pass `contaConfere`, unless the file's beneficiary is to
// replace ours.
template <typename ContaConfere>
void lerCedenteRetorno400(TZUDaBoleto& b, const QStringList& retorno, int numero, const QString& nomeBanco, ContaConfere contaConfere)
{
    TZUDaCedente& c = b.Cedente();
    bool ok = false;
    if (retorno.isEmpty() || retorno.at(0).mid(76, 3).toInt(&ok) != numero || !ok)
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, nomeBanco));
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(b.NomeArqRetorno));
    const QString& h = retorno.at(0);
    const QString nome = h.mid(46, 30).trimmed();
    const QString conta = h.mid(26, 11).trimmed();
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(94, 6)}};
    b.DataArquivo = LeitorCamposCnab(cabecalho, 1, b.ErrosRetorno).data("Data");
    const QString& primeira = retorno.at(1);
    const bool fisica = platform::longOrZero(primeira.mid(1, 2)) == 1;
    const QString documento = fisica ? primeira.mid(6, 11) : primeira.mid(3, 14);
    if (!b.LeCedenteRetorno) {
        if (documento != cnab::letrasEDigitos(c.CNPJCPF()))
            throw EZUDaBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        if (!contaConfere(conta, c))
            throw EZUDaBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    } else {
        // The file's beneficiary replaces ours only when asked for.
        c.TipoInscricao = fisica ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.setConta(conta);
    }
}

} // namespace kiv::finance::boleto::banestes
