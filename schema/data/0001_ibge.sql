-- The 27 states with their IBGE codes, then the IBGE municipality table (ibge-municipios.tsv,
-- as published). Rows already there are left alone.
insert into uf_ibge (uf, sigla, codigo)
select e.uf, e.sigla, e.codigo
from (values
  ('Rondônia', 'RO', '11'),
  ('Acre', 'AC', '12'),
  ('Amazonas', 'AM', '13'),
  ('Roraima', 'RR', '14'),
  ('Pará', 'PA', '15'),
  ('Amapá', 'AP', '16'),
  ('Tocantins', 'TO', '17'),
  ('Maranhão', 'MA', '21'),
  ('Piauí', 'PI', '22'),
  ('Ceará', 'CE', '23'),
  ('Rio Grande do Norte', 'RN', '24'),
  ('Paraíba', 'PB', '25'),
  ('Pernambuco', 'PE', '26'),
  ('Alagoas', 'AL', '27'),
  ('Sergipe', 'SE', '28'),
  ('Bahia', 'BA', '29'),
  ('Minas Gerais', 'MG', '31'),
  ('Espírito Santo', 'ES', '32'),
  ('Rio de Janeiro', 'RJ', '33'),
  ('São Paulo', 'SP', '35'),
  ('Paraná', 'PR', '41'),
  ('Santa Catarina', 'SC', '42'),
  ('Rio Grande do Sul', 'RS', '43'),
  ('Mato Grosso do Sul', 'MS', '50'),
  ('Mato Grosso', 'MT', '51'),
  ('Goiás', 'GO', '52'),
  ('Distrito Federal', 'DF', '53')
) as e (uf, sigla, codigo)
where not exists (select 1 from uf_ibge u where u.sigla = e.sigla);

insert into municipio_ibge (id_uf_ibge, municipio, codigo)
select u.id_uf_ibge, m.name, m.code
from ibge_municipios m
join uf_ibge u on u.sigla = m.uf
where not exists (select 1 from municipio_ibge x where x.codigo = m.code);
