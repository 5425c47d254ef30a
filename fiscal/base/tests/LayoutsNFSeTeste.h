// What the tests of the layouts both NFS-e generations write share: a returned DSF note, and the check of a text
// against the one kept in the tree.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace kiv::fiscal {

// The text against the file kept at `arquivo` below the source tree; when they differ, the text written now goes
// beside the temporary folder's copy of the name, to compare them.
inline void ConfereComGuardado(const QString& agora, const QString& arquivo)
{
    const QString caminho = qEnvironmentVariable("KIV_SOURCE_DIR") + QLatin1Char('/') + arquivo;
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    const QString guardado = QString::fromUtf8(f.readAll());
    if (agora != guardado) {
        QFile o(QDir::temp().filePath(QString(arquivo).replace(QLatin1Char('/'), QLatin1Char('_'))));
        if (o.open(QIODevice::WriteOnly))
            o.write(agora.toUtf8());
    }
    EXPECT_EQ(agora.toStdString(), guardado.toStdString());
}

// A note the DSF services return, with every element of the layout the readers of both generations take.
inline constexpr const char* kNotaDSFTeste =
    "<Nota><NumeroNota>301</NumeroNota><CodigoVerificao>CV-301</CodigoVerificao><NumeroLote>9</NumeroLote>"
    "<DataEmissaoRPS>2025-03-05</DataEmissaoRPS><DataProcessamento>2025-03-05T10:05:00</DataProcessamento>"
    "<SituacaoRPS>N</SituacaoRPS><RazaoSocialPrestador>Oficina</RazaoSocialPrestador><InscricaoMunicipalPrestador>123456"
    "</InscricaoMunicipalPrestador><DDDPrestador>19</DDDPrestador><TelefonePrestador>32324545</TelefonePrestador>"
    "<NumeroRPS>45</NumeroRPS><SerieRPS>A</SerieRPS><SeriePrestacao>99</SeriePrestacao><RazaoSocialTomador>Cliente &amp; Filhos"
    "</RazaoSocialTomador><InscricaoMunicipalTomador>5566</InscricaoMunicipalTomador><CPFCNPJTomador>12345678909</CPFCNPJTomador>"
    "<TipoLogradouroTomador>Rua</TipoLogradouroTomador><LogradouroTomador>A</LogradouroTomador><NumeroEnderecoTomador>10"
    "</NumeroEnderecoTomador><ComplementoEnderecoTomador>fundos</ComplementoEnderecoTomador><TipoBairroTomador>Vila"
    "</TipoBairroTomador><BairroTomador>Nova</BairroTomador><CidadeTomador>6291</CidadeTomador><CEPTomador>13010000</CEPTomador>"
    "<EmailTomador>c@x.com</EmailTomador><DDDTomador>11</DDDTomador><TelefoneTomador>987654321</TelefoneTomador>"
    "<TipoRecolhimento>r</TipoRecolhimento><CodigoAtividade>452000100</CodigoAtividade><AliquotaAtividade>5.125</AliquotaAtividade>"
    "<MunicipioPrestacao>6291</MunicipioPrestacao><Operacao>B</Operacao><Tributacao>H</Tributacao><ValorPIS>0.65</ValorPIS>"
    "<ValorCOFINS>3.00</ValorCOFINS><ValorINSS>1.10</ValorINSS><ValorIR>1.50</ValorIR><ValorCSLL>1.00</ValorCSLL>"
    "<AliquotaPIS>0.65</AliquotaPIS><AliquotaCOFINS>3.0000</AliquotaCOFINS><AliquotaINSS>1.1</AliquotaINSS><AliquotaIR>1.5"
    "</AliquotaIR><AliquotaCSLL>1</AliquotaCSLL><DescricaoRPS>Linha 1|Linha 2</DescricaoRPS><MotCancelamento>x</MotCancelamento>"
    "<CPFCNPJIntermediario>11222333000181</CPFCNPJIntermediario><URLNotaFiscal>https://n.teste/v?a=1&amp;b=2</URLNotaFiscal>"
    "<Deducoes><Deducao><DeducaoPor>Valor</DeducaoPor><TipoDeducao>Despesas com Sub-empreitada</TipoDeducao><CPFCNPJReferencia>"
    "11222333000181</CPFCNPJReferencia><NumeroNFReferencia>77</NumeroNFReferencia><ValorTotalReferencia>200.00"
    "</ValorTotalReferencia><PercentualDeduzir>0</PercentualDeduzir><ValorDeduzir>20.00</ValorDeduzir></Deducao><Deducao>"
    "<DeducaoPor>percentual</DeducaoPor><TipoDeducao>Servicos de Veiculacao e Divulgacao</TipoDeducao><PercentualDeduzir>10"
    "</PercentualDeduzir></Deducao></Deducoes><Itens><Item><DiscriminacaoServico>Revisao|geral</DiscriminacaoServico>"
    "<Quantidade>1.5</Quantidade><ValorUnitario>10.1234</ValorUnitario><ValorTotal>15.19</ValorTotal><Tributavel>S"
    "</Tributavel></Item><Item><DiscriminacaoServico>Pecas</DiscriminacaoServico><Quantidade>2</Quantidade><ValorUnitario>5"
    "</ValorUnitario><ValorTotal>10.00</ValorTotal><Tributavel>s</Tributavel></Item></Itens></Nota>";

} // namespace kiv::fiscal
